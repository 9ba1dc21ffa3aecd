// easyzvt_standin: plays easyZVT for development and tests. Started without arguments (as the application
// starts easyZVT), it reads the job from HKEY_CURRENT_USER\SOFTWARE\Gub\Zvt, sets "Aktiv" to 1, works for a
// while, writes the results and sets "Aktiv" back to 0. What happens is scripted through environment
// variables KX_STANDIN_* or, where one is not set, values under the stand-in's own key
// HKEY_CURRENT_USER\SOFTWARE\kx_storeapp\easyzvt_standin (see the README).
// `easyzvt_standin --install` registers it as easyZVT.
#include "kx_easyzvt/easyzvt_constants.h"
#include "kx_easyzvt/easyzvt_registry.h"
#include "kx_easyzvt/windows_registry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include "kx_easyzvt/registry_file.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#endif

using namespace kx::easyzvt;

namespace {

// Kept apart from easyZVT's own key, so the script values and the status never mix with the job's
// values.
constexpr std::string_view standinKey = "SOFTWARE\\kx_storeapp\\easyzvt_standin";

void say(const std::string& line)
{
    std::fprintf(stderr, "easyzvt_standin: %s\n", line.c_str());
    std::fflush(stderr);
}

#ifdef _WIN32
// The first call only measures and the second converts. The length is passed explicitly, so no
// terminating zero is counted. Empty text returns early because the Windows function treats a
// length of zero as an error.
std::string utf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

// The counterpart of utf8(), with the same two calls and the same early return for empty text.
std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring units(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(), size);
    return units;
}

std::optional<std::string> environment(const char* name)
{
    // Reads the wide environment, because the narrow one uses the system's code page and could
    // lose characters such as the euro sign. Callers get UTF-8 on both platforms.
    const wchar_t* value = _wgetenv(wide(name).c_str());
    return value ? std::optional(utf8(value)) : std::nullopt;
}
#else
std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}
#endif

// "\n" in a scripted text stands for a line break; receipts use CR LF.
std::string withLineBreaks(std::string text)
{
    // The search resumes behind the two characters just inserted. In a text with the mark at
    // position 1, the line break fills 1 and 2 and the search goes on at 3.
    for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; at += 2)
        text.replace(at, 2, "\r\n");
    return text;
}

// The environment variable, else the value under the stand-in's key (a text or a number).
std::optional<std::string> textSetting(const char* environmentName, std::string_view valueName)
{
    // A variable that is set but empty still wins over the registry value, so a script can ask for
    // an empty text.
    if (std::optional<std::string> value = environment(environmentName))
        return withLineBreaks(*value);
    std::optional<RegistryValue> value =
        getRegistryValue(hkeyCurrentUser, standinKey, valueName, registryTextBufferSize);
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value))
        return withLineBreaks(*text);
    // A value that is not text is taken as a number here; std::get would throw for anything else.
    return std::to_string(std::get<std::int64_t>(*value));
}

std::optional<std::int64_t> numberSetting(const char* environmentName, std::string_view valueName)
{
    const std::optional<std::string> text = textSetting(environmentName, valueName);
    // Empty text counts as not set, and the caller's default applies.
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const long long number = std::strtoll(text->c_str(), &end, 10);
    // strtoll stops at the first character it cannot use. The whole text must be consumed, so 12ms
    // is reported and ignored instead of being read as 12.
    if (*end != '\0') {
        say("ignoring " + std::string(valueName) + " = \"" + *text + "\": not a number");
        return std::nullopt;
    }
    return number;
}

struct Script
{
    std::string outcome = "approve"; // approve, decline, crash, idle or exit
    std::optional<std::int64_t> receiptNumber;
    // Used only for a declined job; the other outcomes that finish write 0.
    std::int64_t resultCode = 5;
    std::optional<std::string> resultText;
    std::optional<std::string> receiptText;
    std::optional<std::string> receiptText2;
    std::optional<std::string> merchantReceiptText;
    std::int64_t startDelayMs = 0;
    std::int64_t workMs = 2000;
};

// Passing the default from the struct to value_or() keeps each default in one place.
Script readScript()
{
    Script script;
    script.outcome = textSetting("KX_STANDIN_OUTCOME", "Outcome").value_or(script.outcome);
    script.receiptNumber = numberSetting("KX_STANDIN_RECEIPT_NUMBER", "ReceiptNumber");
    script.resultCode = numberSetting("KX_STANDIN_RESULT_CODE", "ResultCode").value_or(script.resultCode);
    script.resultText = textSetting("KX_STANDIN_RESULT_TEXT", "ResultText");
    script.receiptText = textSetting("KX_STANDIN_RECEIPT_TEXT", "ReceiptText");
    script.receiptText2 = textSetting("KX_STANDIN_RECEIPT_TEXT2", "ReceiptText2");
    script.merchantReceiptText = textSetting("KX_STANDIN_MERCHANT_RECEIPT_TEXT", "MerchantReceiptText");
    script.startDelayMs = numberSetting("KX_STANDIN_START_DELAY_MS", "StartDelayMs").value_or(script.startDelayMs);
    script.workMs = numberSetting("KX_STANDIN_WORK_MS", "WorkMs").value_or(script.workMs);
    return script;
}

// Zero and negative times return at once, so a delay can be switched off.
void pause(std::int64_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void status(const char* text)
{
    setRegistryValueString(hkeyCurrentUser, standinKey, "Status", text);
}

// Uses a decimal comma and two digits for the cents: 1205 becomes 12,05 EUR. Negative amounts are
// shown as zero.
std::string euros(std::int64_t cents)
{
    if (cents < 0)
        cents = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%lld,%02lld EUR", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

// Builds a short receipt with CR LF between the lines and none after the last. The same layout
// serves the customer's and the merchant's copy; only the heading differs.
std::string receipt(const char* heading, std::string_view job, std::int64_t amount, std::int64_t receiptNumber,
                    std::string_view result)
{
    return std::string(heading) + "\r\n" + std::string(job) + "\r\nBetrag: " + euros(amount) +
           "\r\nBeleg-Nr.: " + std::to_string(receiptNumber) + "\r\nTerminal-ID: 52500001\r\n" + std::string(result);
}

// These jobs take their own branch in runJob(), which copies the existing receipts instead of
// making new ones.
bool isReprint(EasyZvtFunktion job)
{
    return job == EasyZvtFunktion::Druckwiederholung || job == EasyZvtFunktion::DruckwiederholungHaendlerbeleg ||
           job == EasyZvtFunktion::DruckwiederholungKundenbeleg ||
           job == EasyZvtFunktion::DruckwiederholungTagesabschluss;
}

std::string successText(EasyZvtFunktion job)
{
    switch (job) {
    case EasyZvtFunktion::Zahlung:
        return "Zahlung erfolgt";
    case EasyZvtFunktion::StornoEC:
        return "Storno erfolgt";
    case EasyZvtFunktion::GutschriftCC:
        return "Gutschrift erfolgt";
    // The four reprint jobs share one text through isReprint(), and every remaining job gets the
    // general one.
    default:
        return isReprint(job) ? "Druckwiederholung erfolgt" : "Vorgang erfolgreich";
    }
}

int runJob()
{
    const Script script = readScript();
    const EasyZvtFunktion job = fromValue<EasyZvtFunktion>(getEasyZvtRegValueInt("Funktion"));
    std::int64_t amount = getEasyZvtRegValueInt("Betrag");
    if (job == EasyZvtFunktion::StornoEC && getEasyZvtRegValueInt("StornoBetrag") >= 0)
        amount = getEasyZvtRegValueInt("StornoBetrag");
    say("job " + std::string(identifier(job)) + ", amount " + std::to_string(amount) + ", outcome " + script.outcome);

    if (script.outcome == "exit") {
        // Gone before the job: like a program that a virus scanner stops, or that fails at its start.
        status("exited");
        say("exiting without running the job");
        return 0;
    }
    if (script.outcome == "idle") {
        // Running, but never taking up the job: "Aktiv" stays as it is and no result is written.
        status("idle");
        say("running without taking up the job for " + std::to_string(script.workMs) + " ms");
        pause(script.workMs);
        status("exited");
        say("exiting without having run the job");
        return 0;
    }
    pause(script.startDelayMs);
    if (!setEasyZvtRegValueBoolAsInt("Aktiv", true)) {
        say("cannot write to HKEY_CURRENT_USER\\SOFTWARE\\Gub\\Zvt; is the key there?");
        return 2;
    }
    status("active");
    if (script.outcome == "crash") {
        status("crashed");
        say("crashing with \"Aktiv\" left at 1");
        std::_Exit(3);
    }
    pause(script.workMs);

    const std::string name(identifier(job));
    if (script.outcome == "decline") {
        const std::string text = script.resultText.value_or("Zahlung abgelehnt");
        setEasyZvtRegValueInt("Ergebnis", script.resultCode);
        setEasyZvtRegValueString("ErgebnisText", text);
        setEasyZvtRegValueString("ErgebnisLang", text);
        setEasyZvtRegValueInt("BelegNr", script.receiptNumber.value_or(0));
        setEasyZvtRegValueInt("Betrag", amount);
        setEasyZvtRegValueString("Drucktext", script.receiptText.value_or(""));
        setEasyZvtRegValueString("Drucktext2", script.receiptText2.value_or(""));
        setEasyZvtRegValueString("Haendlerbeleg", script.merchantReceiptText.value_or(""));
    } else if (isReprint(job)) {
        // A copy of the last receipts; no new receipt number.
        const std::string copy = "*** DUPLIKAT ***\r\n";
        setEasyZvtRegValueInt("Ergebnis", 0);
        setEasyZvtRegValueString("ErgebnisText", script.resultText.value_or(successText(job)));
        setEasyZvtRegValueInt("BelegNr", script.receiptNumber.value_or(0));
        setEasyZvtRegValueString("Drucktext",
                                 script.receiptText.value_or(copy + getEasyZvtRegValueString("Drucktext")));
        setEasyZvtRegValueString("Haendlerbeleg",
                                 script.merchantReceiptText.value_or(copy + getEasyZvtRegValueString("Haendlerbeleg")));
    } else {
        const std::int64_t receiptNumber =
            script.receiptNumber.value_or(std::max<std::int64_t>(getEasyZvtRegValueInt("BelegNr"), 0) + 1);
        const std::string text = script.resultText.value_or(successText(job));
        setEasyZvtRegValueInt("Ergebnis", 0);
        setEasyZvtRegValueString("ErgebnisText", text);
        setEasyZvtRegValueString("ErgebnisLang", text);
        setEasyZvtRegValueString("Autorisierungsergebnis", "00");
        setEasyZvtRegValueString("PAN", "############1234");
        setEasyZvtRegValueInt("Betrag", amount);
        setEasyZvtRegValueInt("Kartentyp", 5);
        setEasyZvtRegValueString("KartentypLang", "girocard");
        setEasyZvtRegValueInt("BelegNr", receiptNumber);
        setEasyZvtRegValueString("Zahlart", std::string(value(EasyZvtZahlart::PinZahlung)));
        setEasyZvtRegValueString("Authentifizierung", std::string(value(EasyZvtAuthentifizierung::Online)));
        setEasyZvtRegValueString("TID", "52500001");
        setEasyZvtRegValueString("Geraetetyp", "easyZVT stand-in");
        setEasyZvtRegValueString("Softwareversion", "1.0");
        setEasyZvtRegValueString("RefNr", std::to_string(100000 + receiptNumber));
        setEasyZvtRegValueString("AID", "A1B2C3");
        setEasyZvtRegValueString(
            "Drucktext", script.receiptText.value_or(receipt("Kundenbeleg", name, amount, receiptNumber, text)));
        setEasyZvtRegValueString("Drucktext2", script.receiptText2.value_or(""));
        setEasyZvtRegValueString("Haendlerbeleg", script.merchantReceiptText.value_or(
                                                      receipt("Haendlerbeleg", name, amount, receiptNumber, text)));
    }

    // Last, so that whoever watches the flag finds the results in place.
    setEasyZvtRegValueBoolAsInt("Aktiv", false);
    status("finished");
    say("finished");
    return 0;
}

// Returns the full path of the running program as UTF-8, or an empty text when the system does not
// tell it; install() checks for that.
std::string ownPath()
{
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result as long as the buffer means the path was cut off, so the buffer is doubled,
        // from 260 to 520 units, and the call repeated. A failed call returns 0 and ends the loop
        // with an empty path.
        if (length < path.size()) {
            path.resize(length);
            return utf8(path);
        }
        path.resize(path.size() * 2);
    }
#else
    std::string path(4096, '\0');
    // readlink() adds no terminating zero and returns -1 on failure, so the length alone decides
    // what is kept.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
#endif
}

// The keys are made here as easyZVT's installer would; the application itself never creates them.
bool createKeys()
{
#ifdef _WIN32
    for (std::string_view keyPath : {easyZvtRegKeyPath, standinKey}) {
        HKEY key = nullptr;
        // Opens the key if it exists already and leaves its values alone, so installing again
        // keeps the settings.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
    }
    return true;
#else
    return updateRegistryFile([](kx::json::Json& registry) {
        for (std::string_view keyPath : {easyZvtRegKeyPath, standinKey}) {
            // Adds only a missing key, as an empty object; an existing one keeps its values.
            if (!findRegistryKey(registry, hkeyCurrentUser, keyPath))
                registry["HKEY_CURRENT_USER"][std::string(keyPath)] = kx::json::Json::object();
        }
        return true;
    });
#endif
}

int install()
{
    const std::string path = ownPath();
    // The order matters: the keys are created before the first value is written into one of them,
    // and the chain stops at the first step that fails.
    if (path.empty() || !createKeys() || !setEasyZvtRegValueString("START", path) ||
        !setEasyZvtRegValueString("START_UPDATE", path)) {
        say("installation failed");
        return 1;
    }
    say("installed as easyZVT: START and START_UPDATE are " + path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // No argument and an empty one are treated alike, and both run the job.
    const std::string_view option = argc > 1 ? argv[1] : "";
    if (option.empty())
        return runJob();
    if (option == "--install")
        return install();
    std::fprintf(stderr, "usage: easyzvt_standin            run the job in easyZVT's registry values\n"
                         "       easyzvt_standin --install  register this program as easyZVT\n");
    // The usage text is printed in either case, but only an explicit --help counts as success.
    return option == "--help" ? 0 : 1;
}
