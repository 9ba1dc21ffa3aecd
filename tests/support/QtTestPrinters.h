#pragma once
// Readable QtTest failure messages for the types the records use.

#include <QString>
#include <QTest>

#include <string>

// std::string values print as their text.
template <> inline char* QTest::toString(const std::string& text)
{
    return qstrdup(text.c_str());
}

// The records' enumerations have a toString() of their own, returning std::string, which QtTest would
// pick up in place of a printer: compare them by name.
template <typename Enum> QString nameOf(Enum value)
{
    return QString::fromStdString(toString(value));
}
#define QCOMPARE_NAMES(actual, expected) QCOMPARE(nameOf(actual), nameOf(expected))
