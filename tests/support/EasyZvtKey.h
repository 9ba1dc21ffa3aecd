#pragma once
// easyZVT's registry key, present and empty, as a test's start: natively in the registry file of the
// test's own data folder (XDG_DATA_HOME), under Windows in the real registry (each Wine test has a prefix
// of its own), where it also drops what the easyZVT stand-in keeps under its own key.

#include <QDir>
#include <QString>

#include "support/TestFiles.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

[[nodiscard]] inline bool emptyEasyZvtKey(const QString& dataHome)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dataHome);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Gub\\Zvt");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\kx_storeapp\\easyzvt_standin");
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Gub\\Zvt", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
#else
    return QDir().mkpath(QDir(dataHome).filePath(QStringLiteral("kx_registry"))) &&
           writeFile(QDir(dataHome).filePath(QStringLiteral("kx_registry/registry.json")),
                     R"({"HKEY_CURRENT_USER": {"SOFTWARE\\Gub\\Zvt": {}}})");
#endif
}
