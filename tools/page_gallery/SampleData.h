#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The list files of a till that has been in use for a while: two card terminals, a cash device, and
// card and cash transactions that succeeded, were declined or were cancelled.
namespace sample_data {
QList<std::pair<QString, QByteArray>> documents();
// The environment of a Windows till, in place of this machine's: the pictures show no machine's own
// variables and look the same wherever they are made. The secret one shows as masked.
QList<std::pair<QByteArray, QByteArray>> environment();
// The terminal the gallery runs a payment on, so that something is in progress.
inline constexpr const char* payingTerminal = "5a0e6c80-0123-11f0-8000-0a1b2c3d4e5f";
} // namespace sample_data
