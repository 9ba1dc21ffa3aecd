#pragma once
// The registry calls bound to easyZVT's key, HKEY_CURRENT_USER\SOFTWARE\Gub\Zvt: the only key the
// application reads or writes for easyZVT. It never creates the key; writes to a missing key return false.
// Every write is logged first; the value of a sensitive one (the password, card data) never reaches the log.

#include <cstdint>
#include <string>
#include <string_view>

namespace kx::easyzvt {

std::string getEasyZvtRegValueString(std::string_view valueName, std::string fallback = {});
// -1 when there is no number.
std::int64_t getEasyZvtRegValueInt(std::string_view valueName);
bool getEasyZvtRegValueBool(std::string_view valueName, bool fallback);

bool setEasyZvtRegValueString(std::string_view valueName, std::string_view text);
bool setEasyZvtRegValueInt(std::string_view valueName, std::int64_t number);
// 1 for true, 0 for false.
bool setEasyZvtRegValueBoolAsInt(std::string_view valueName, bool flag);

// Where the write log lines go: by default a line on standard error. The application routes them into its
// own log; tests collect them. Pass null to restore the default.
using EasyZvtRegistryLogSink = void (*)(std::string_view line);
void setEasyZvtRegistryLogSink(EasyZvtRegistryLogSink sink);

} // namespace kx::easyzvt
