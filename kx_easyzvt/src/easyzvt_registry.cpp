#include "kx_easyzvt/easyzvt_registry.h"

#include "kx_easyzvt/easyzvt_constants.h"
#include "kx_easyzvt/easyzvt_fields.h"
#include "kx_easyzvt/windows_registry.h"

#include <cstdio>
#include <string>

namespace kx::easyzvt {

namespace {

void logToStandardError(std::string_view line)
{
    // The view need not end in NUL; `%.*s` takes its length, which must be an int.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

EasyZvtRegistryLogSink logSink = &logToStandardError;

void log(const std::string& line)
{
    logSink(line);
}

} // namespace

void setEasyZvtRegistryLogSink(EasyZvtRegistryLogSink sink)
{
    // Null brings back standard error, so log() can call the sink without a check.
    logSink = sink ? sink : &logToStandardError;
}

std::string getEasyZvtRegValueString(std::string_view valueName, std::string fallback)
{
    return getRegistryValueString(hkeyCurrentUser, easyZvtRegKeyPath, valueName, std::move(fallback));
}

std::int64_t getEasyZvtRegValueInt(std::string_view valueName)
{
    return getRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, valueName);
}

bool getEasyZvtRegValueBool(std::string_view valueName, bool fallback)
{
    return getRegistryValueIntAsBool(hkeyCurrentUser, easyZvtRegKeyPath, valueName, fallback);
}

bool setEasyZvtRegValueString(std::string_view valueName, std::string_view text)
{
    try {
        const std::string shown = isSensitiveEasyZvtValue(valueName) ? std::string("***") : std::string(text);
        log("setEasyZvtRegValueString(" + std::string(valueName) + ", " + shown + ")");
    } catch (...) {
        // A lost log line must not cost the write.
    }
    return setRegistryValueString(hkeyCurrentUser, easyZvtRegKeyPath, valueName, text);
}

bool setEasyZvtRegValueInt(std::string_view valueName, std::int64_t number)
{
    try {
        const std::string shown = isSensitiveEasyZvtValue(valueName) ? std::string("***") : std::to_string(number);
        log("setEasyZvtRegValueInt(" + std::string(valueName) + ", " + shown + ")");
    } catch (...) {
        // As above: the write goes ahead without its line.
    }
    return setRegistryValueInt(hkeyCurrentUser, easyZvtRegKeyPath, valueName, number);
}

bool setEasyZvtRegValueBoolAsInt(std::string_view valueName, bool flag)
{
    // Goes through the number setter, so true is stored and logged as 1 and false as 0.
    return setEasyZvtRegValueInt(valueName, flag ? 1 : 0);
}

} // namespace kx::easyzvt
