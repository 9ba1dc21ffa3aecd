/*
 * Checks the texts of the seven language catalogues against tables of expected texts and against
 * rules that hold for each language. The _data slots read the JSON tables or walk languageCodes
 * and catalogueKeys() to make rows; the test slots turn a key name back into a CatalogueKey, fetch
 * a catalogue through lookupAppLocalizations and compare what textIn() returns. Counted texts have
 * their own test, because the expected text depends on the count. The last tests cover the lookup
 * itself and the replacement of withdrawn language codes. init() turns an unexpected warning into
 * a failure, so a test that provokes one has to announce it first.
 */
#include "CatalogueKeys.h"

#include "kxstore_common/config/AppLanguage.h"
#include "l10n/AppLocalizations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// The order matters as well as the content: languageCodes_inMatchingOrder compares this list with
// appLocalizationsLanguageCodes() element by element. The list also drives the row builders, so a
// language missing here gets no rows from them.
const QStringList languageCodes{u"cs"_s, u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"it"_s, u"nl"_s};

// Names that stay as they are in every language.
const QStringList untranslatedNames{u"easyZVT"_s, u"EasyZVT"_s, u"CashGuard"_s,
                                    u"MORVA"_s,   u"Quorlin"_s, u"POS"_s,
                                    u"HTTP"_s,    u"Windows"_s, u"Umsatzsteuergesetz"_s};

// The tables of expected texts: per key its kind, its parameter and per language the text, where
// "{parameter}" stands for the argument. A counted text has a text per form instead.
QJsonArray expectedTexts(const QString& file)
{
    QFile data(u":/expected/"_s + file);
    if (!data.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(data.fileName()));
    return QJsonDocument::fromJson(data.readAll()).array();
}

// Turns the key name stored in a test row back into its entry. The result refers into the
// container of catalogueKeys(), which therefore has to outlive the call. An unknown name ends the
// program, since the calling test could not go on without the entry.
const CatalogueKey& keyNamed(const QString& name)
{
    const auto& keys = catalogueKeys();
    const auto found =
        std::find_if(keys.begin(), keys.end(), [&](const CatalogueKey& key) { return key.name == name; });
    if (found == keys.end())
        qFatal("no key %s", qPrintable(name));
    return *found;
}

std::unique_ptr<AppLocalizations> catalogueFor(const QString& code)
{
    auto catalogue = lookupAppLocalizations(code);
    if (!catalogue)
        qFatal("no catalogue for %s", qPrintable(code));
    return catalogue;
}

// Computes the expected text: "Terminal: {name}" with "Kasse 1" becomes "Terminal: Kasse 1". The
// inserted argument is not searched again, so the "{name}" inside one of the sample arguments
// survives.
QString filledIn(QString text, const QString& parameter, const QString& argument)
{
    return text.replace(u'{' + parameter + u'}', argument);
}

// Arguments that show whether a text puts its argument in verbatim: an empty one, and one with characters that
// placeholder substitution or encoding would change.
QStringList sampleArguments(const QString& parameter)
{
    if (parameter == u"port")
        return {u"3060"_s, u"80"_s, u"65535"_s};
    if (parameter == u"n")
        return {u"1"_s, u"2"_s, u"5"_s, u"21"_s, u"1000"_s};
    return {u"Kasse 1"_s, QString(), u"Gerät «Ü» %1 {name} ☕"_s};
}

// One row per language, key and sample argument of the fixed and parameterised texts of a table.
void addTextRows(const QJsonArray& table)
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    for (const QJsonValue& value : table) {
        const QJsonObject entry = value.toObject();
        const QString kind = entry[u"kind"].toString();
        // A counted text holds an object of forms in place of a string, so toString() below would
        // give an empty text; countedTexts_pickTheFormOfTheCount_data reads these entries.
        if (kind == u"plural")
            continue;
        const QString key = entry[u"key"].toString();
        const QString parameter = entry[u"param"].toString();
        for (const QString& language : languageCodes) {
            if (!entry.contains(language))
                continue;
            const QString text = entry[language].toString();
            const QStringList arguments = kind == u"param" ? sampleArguments(parameter) : QStringList{QString()};
            for (const QString& argument : arguments) {
                QTest::addRow("%s %s (%s)", qPrintable(language), qPrintable(key), qPrintable(argument))
                    << language << key << argument << filledIn(text, parameter, argument);
            }
        }
    }
}

// Shared by two tests. A failing QCOMPARE returns from this function only, which is enough because
// both callers do nothing afterwards.
void checkText()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(keyNamed(key).textIn(*catalogueFor(language), argument), expected);
}

// Reduces a text to its numbers so that two languages can be compared without their words. Sorting
// drops the order, which may differ between languages: "(2173 komt overeen met 21,73)" gives 21,
// 2173 and 73 in string order.
QStringList digitRuns(const QString& text)
{
    static const QRegularExpression digits(u"[0-9]+"_s);
    QStringList runs;
    for (const auto& match : digits.globalMatch(text))
        runs.append(match.captured());
    runs.sort();
    return runs;
}
} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once at the start, init() before
// each row, and a slot ending in _data fills the rows of the slot named like it without that
// ending. Renaming one of a pair breaks the link.
class AppLocalizationsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void expectedTables_nameEveryKeyOfTheCatalogueOnce();
    void englishAndGerman_textsAsInTheTable_data();
    void englishAndGerman_textsAsInTheTable();
    void otherLanguages_sampleTexts_data();
    void otherLanguages_sampleTexts();
    void countedTexts_pickTheFormOfTheCount_data();
    void countedTexts_pickTheFormOfTheCount();
    void everyLanguage_everyKey_isAUsableText_data();
    void everyLanguage_everyKey_isAUsableText();
    void everyLanguage_countedTexts_carryTheCount_data();
    void everyLanguage_countedTexts_carryTheCount();
    void drawerEasyZvt_isEasyZvtInEveryLanguage();

    void lookup_choosesByLanguageCode_data();
    void lookup_choosesByLanguageCode();
    void lookup_servesEveryAppLanguage_data();
    void lookup_servesEveryAppLanguage();
    void languageCodes_inMatchingOrder();
    void withdrawnLanguageCodes_areReplaced_data();
    void withdrawnLanguageCodes_areReplaced();
};

void AppLocalizationsTest::initTestCase()
{
    // A number formatted through the default locale would show here as "3.060" instead of "3060".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void AppLocalizationsTest::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

// Proves a one-to-one match in two steps: each catalogue key is unique and found in the table, and
// then equal sizes leave no room for a table key that the catalogue lacks. The total is fixed at
// 170 + 9 = 179, so adding or removing a key means changing that number as well as the table.
void AppLocalizationsTest::expectedTables_nameEveryKeyOfTheCatalogueOnce()
{
    std::map<QString, QString> kindOfKey;
    for (const QJsonValue& value : expectedTexts(u"english_german.json"_s)) {
        const QJsonObject entry = value.toObject();
        const bool added = kindOfKey.emplace(entry[u"key"].toString(), entry[u"kind"].toString()).second;
        QVERIFY2(added, qPrintable(u"twice in the table: "_s + entry[u"key"].toString()));
    }
    std::set<QString> accessorNames;
    for (const CatalogueKey& key : catalogueKeys()) {
        QVERIFY2(accessorNames.insert(key.name).second, qPrintable(u"twice among the keys: "_s + key.name));
        const auto kind = kindOfKey.find(key.name);
        QVERIFY2(kind != kindOfKey.end(), qPrintable(u"not in the table: "_s + key.name));
        QCOMPARE(key.hasParameter(), kind->second != u"text");
    }
    QCOMPARE(accessorNames.size(), kindOfKey.size());
    QCOMPARE(kindOfKey.size(), std::size_t{170 + 9});
}

void AppLocalizationsTest::englishAndGerman_textsAsInTheTable_data()
{
    addTextRows(expectedTexts(u"english_german.json"_s));
}

void AppLocalizationsTest::englishAndGerman_textsAsInTheTable()
{
    checkText();
}

void AppLocalizationsTest::otherLanguages_sampleTexts_data()
{
    addTextRows(expectedTexts(u"other_languages.json"_s));
}

void AppLocalizationsTest::otherLanguages_sampleTexts()
{
    checkText();
}

void AppLocalizationsTest::countedTexts_pickTheFormOfTheCount_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");

    // The form each count takes: zero and one texts first, the two text next, then the CLDR category of
    // the count, where only "few" has a text of its own. 1000000 is "many" in Spanish, French and Italian.
    struct Forms
    {
        const char* language;
        std::vector<std::pair<qint64, const char*>> formOfCount;
    };
    // Shared by the six languages that have no two or few text. 1000000 expects "other" even where
    // its category is "many", because select() uses the other form for each category except few.
    const std::vector<std::pair<qint64, const char*>> zeroOneOther{{0, "zero"},    {1, "one"},      {2, "other"},
                                                                   {3, "other"},   {5, "other"},    {21, "other"},
                                                                   {100, "other"}, {1000, "other"}, {1000000, "other"}};
    // Czech is the one with a two and a few text. Its few form covers 3 and 4 but not 22, which
    // takes the other form, because the Czech rule looks at the whole number and not at its last
    // digit.
    const std::vector<Forms> forms{
        {"en", zeroOneOther},
        {"de", zeroOneOther},
        {"es", zeroOneOther},
        {"fr", zeroOneOther},
        {"it", zeroOneOther},
        {"nl", zeroOneOther},
        {"cs",
         {{0, "zero"},
          {1, "one"},
          {2, "two"},
          {3, "few"},
          {4, "few"},
          {5, "other"},
          {11, "other"},
          {12, "other"},
          {21, "other"},
          {22, "other"},
          {100, "other"},
          {1000000, "other"}}},
    };

    // Collected from both tables first, by language and key, so that the number of pairs can be
    // checked at the end: 2 for nCgDevices plus 7 languages times 2 keys makes 16. Without that
    // check, an entry lost from a table would just mean fewer rows.
    std::map<std::pair<QString, QString>, QJsonObject> formsOf;
    for (const QString& file : {u"english_german.json"_s, u"other_languages.json"_s}) {
        for (const QJsonValue& value : expectedTexts(file)) {
            const QJsonObject entry = value.toObject();
            if (entry[u"kind"].toString() != u"plural")
                continue;
            for (const QString& language : languageCodes) {
                if (entry.contains(language))
                    formsOf[{language, entry[u"key"].toString()}] = entry[language].toObject();
            }
        }
    }

    for (const auto& [languageAndKey, texts] : formsOf) {
        const QString language = languageAndKey.first;
        const QString key = languageAndKey.second;
        const auto languageForms = std::find_if(forms.begin(), forms.end(),
                                                [&](const Forms& f) { return language == QLatin1String(f.language); });
        QVERIFY(languageForms != forms.end());
        for (const auto& [count, form] : languageForms->formOfCount) {
            const QString text = texts[QLatin1String(form)].toString();
            QVERIFY2(!text.isEmpty(), form);
            QTest::addRow("%s %s %lld", qPrintable(language), qPrintable(key), count)
                << language << key << count << filledIn(text, u"n"_s, QString::number(count));
        }
    }
    // English and German for nCgDevices, and every language for nTerminals and cgNumDevicesCreated.
    QCOMPARE(formsOf.size(), std::size_t{16});
}

void AppLocalizationsTest::countedTexts_pickTheFormOfTheCount()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(keyNamed(key).textIn(*catalogueFor(language), QString::number(count)), expected);
}

// Crosses each language with each key: with the 179 keys required above, 7 languages give 1253
// rows.
void AppLocalizationsTest::everyLanguage_everyKey_isAUsableText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const QString& language : languageCodes) {
        for (const CatalogueKey& key : catalogueKeys())
            QTest::addRow("%s %s", qPrintable(language), qPrintable(key.name)) << language << key.name;
    }
}

// Applies rules that need no expected text, so a translation without a table entry is checked too.
// The English text serves as the reference for names and digits.
void AppLocalizationsTest::everyLanguage_everyKey_isAUsableText()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    const CatalogueKey& entry = keyNamed(key);
    const auto catalogue = catalogueFor(language);
    const auto english = catalogueFor(u"en"_s);

    // Keys that take a number cannot use the text marker below, so they are checked here and
    // return early. A grouped "1.000.000" does not contain "1000000" and fails.
    if (entry.takesNumber()) {
        // Whole numbers are written as plain digits, never grouped.
        for (const qint64 number : {7LL, 3060LL, 1000000LL}) {
            const QString text = entry.textIn(*catalogue, QString::number(number));
            QVERIFY2(text.contains(QString::number(number)), qPrintable(text));
        }
        return;
    }

    // The unusual brackets keep the marker from matching ordinary text. Its own digit 7 is why the
    // marker is removed before the digits are compared at the end.
    const QString marker = u"⟦Kasse 7⟧"_s;
    const QString text = entry.textIn(*catalogue, marker);
    const QString englishText = entry.textIn(*english, marker);
    QVERIFY(!text.trimmed().isEmpty());
    QVERIFY2(!text.contains(u"  "), qPrintable(text));

    if (entry.hasParameter()) {
        QCOMPARE(text.count(marker), 1);
        // Only the argument differs between two texts of one key.
        const QString other = u"Gerät ₂"_s;
        QCOMPARE(entry.textIn(*catalogue, other).replace(other, marker), text);
    } else {
        // Parameterised texts are left out because an outer space can be part of them: the Dutch
        // posCallOrigin starts with one.
        QCOMPARE(text, text.trimmed());
    }

    for (const QString& name : untranslatedNames) {
        if (englishText.contains(name))
            QVERIFY2(text.contains(name), qPrintable(name + u" missing in: "_s + text));
    }
    // Both texts are copied first because remove() changes its string. A Dutch "9 cent" beside a
    // different amount in English fails here, as the runs differ.
    QCOMPARE(digitRuns(QString(text).remove(marker)), digitRuns(QString(englishText).remove(marker)));
}

void AppLocalizationsTest::everyLanguage_countedTexts_carryTheCount_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    for (const QString& language : languageCodes) {
        for (const char* key : {"nTerminals", "nCgDevices"})
            QTest::addRow("%s %s", qPrintable(language), key) << language << QString::fromLatin1(key);
    }
}

void AppLocalizationsTest::everyLanguage_countedTexts_carryTheCount()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    const auto catalogue = catalogueFor(language);
    const CatalogueKey& entry = keyNamed(key);
    const bool device = key == u"nCgDevices";

    // At 0 the text must have no digits; from 1 on it must begin with the count and a space and
    // contain no further number. A one form that spells the number as a word therefore fails.
    for (const qint64 count : {0LL, 1LL, 2LL, 3LL, 4LL, 5LL, 11LL, 21LL, 22LL, 101LL, 1000000LL}) {
        const QString text = entry.textIn(*catalogue, QString::number(count));
        if (count == 0)
            QVERIFY2(digitRuns(text).isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.startsWith(QString::number(count) + u' '), qPrintable(text));
        if (count != 0)
            QCOMPARE(digitRuns(text), QStringList{QString::number(count)});
        if (device)
            QVERIFY2(text.contains(u"CashGuard"), qPrintable(text));
        QCOMPARE(text, text.trimmed());
    }
}

void AppLocalizationsTest::drawerEasyZvt_isEasyZvtInEveryLanguage()
{
    for (const QString& language : languageCodes)
        QCOMPARE(catalogueFor(language)->drawerEasyZvt(), u"EasyZVT"_s);
}

void AppLocalizationsTest::lookup_choosesByLanguageCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expectedLocale");
    for (const QString& code : languageCodes)
        QTest::addRow("%s", qPrintable(code)) << code << code;
    // An empty expected locale marks a code for which the lookup must return null. Codes are
    // matched exactly, so upper case, a country part or a padding space is refused and not
    // corrected.
    const QString refused;
    QTest::newRow("language without catalogue") << u"pt"_s << refused;
    QTest::newRow("withdrawn code") << u"iw"_s << refused;
    QTest::newRow("replacement of a withdrawn code") << u"he"_s << refused;
    QTest::newRow("upper case") << u"DE"_s << refused;
    QTest::newRow("with country") << u"de_DE"_s << refused;
    QTest::newRow("with region tag") << u"en-GB"_s << refused;
    QTest::newRow("padded") << u" fr"_s << refused;
    QTest::newRow("empty") << QString() << refused;
}

void AppLocalizationsTest::lookup_choosesByLanguageCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expectedLocale);
    // Has to stand before the lookup, since init() would otherwise turn the warning into a
    // failure. It also fails the row if the warning never comes.
    if (expectedLocale.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^lookupAppLocalizations\\(\\): no catalogue"_s));
    const auto catalogue = lookupAppLocalizations(code);
    if (expectedLocale.isEmpty()) {
        QVERIFY(!catalogue);
        return;
    }
    QVERIFY(catalogue);
    QCOMPARE(catalogue->localeName(), expectedLocale);
}

void AppLocalizationsTest::lookup_servesEveryAppLanguage_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<QString>("expectedLocale");
    QTest::addColumn<QString>("expectedTerminals");
    QTest::newRow("Deutsch") << u"de"_s << u"DE"_s << u"de"_s << u"Bezahl-Terminals"_s;
    QTest::newRow("Schweizerdeutsch") << u"de"_s << u"CH"_s << u"de"_s << u"Bezahl-Terminals"_s;
    QTest::newRow("English") << u"en"_s << u"GB"_s << u"en"_s << u"Payment-Terminals"_s;
    QTest::newRow("Nederlands") << u"nl"_s << u"NL"_s << u"nl"_s << u"Betaalterminals"_s;
    QTest::newRow("Czech") << u"cs"_s << u"CZ"_s << u"cs"_s << u"Platební terminály"_s;
    QTest::newRow("Italiano") << u"it"_s << u"IT"_s << u"it"_s << u"Terminali di pagamento"_s;
    QTest::newRow("Espanol") << u"es"_s << u"ES"_s << u"es"_s << u"Terminales de pago"_s;
    QTest::newRow("Francais") << u"fr"_s << u"FR"_s << u"fr"_s << u"Terminaux de paiement"_s;
    QTest::newRow("unknown pair falls back to Deutsch") << u"en"_s << u"US"_s << u"de"_s << u"Bezahl-Terminals"_s;
}

void AppLocalizationsTest::lookup_servesEveryAppLanguage()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, countryCode);
    QFETCH(QString, expectedLocale);
    QFETCH(QString, expectedTerminals);
    // Follows the path from an app language to its catalogue: the pair picks an AppLanguage, whose
    // language code alone goes to the lookup. That is why both German rows expect the same
    // catalogue.
    const AppLanguage language = AppLanguage::withCodeAndCountry(languageCode.toStdString(), countryCode.toStdString());
    const auto catalogue = lookupAppLocalizations(QString::fromUtf8(language.languageCode()));
    QVERIFY(catalogue);
    QCOMPARE(catalogue->localeName(), expectedLocale);
    QCOMPARE(catalogue->drawerTerminals(), expectedTerminals);
}

void AppLocalizationsTest::languageCodes_inMatchingOrder()
{
    QCOMPARE(appLocalizationsLanguageCodes(), languageCodes);
}

// Codes that are not withdrawn come back unchanged, and so do "IW" and the empty string: the match
// is exact, like that of the lookup.
void AppLocalizationsTest::withdrawnLanguageCodes_areReplaced_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("iw") << u"iw"_s << u"he"_s;
    QTest::newRow("in") << u"in"_s << u"id"_s;
    QTest::newRow("ji") << u"ji"_s << u"yi"_s;
    QTest::newRow("jw") << u"jw"_s << u"jv"_s;
    QTest::newRow("mo") << u"mo"_s << u"ro"_s;
    QTest::newRow("current code") << u"de"_s << u"de"_s;
    QTest::newRow("replacement itself") << u"he"_s << u"he"_s;
    QTest::newRow("case counts") << u"IW"_s << u"IW"_s;
    QTest::newRow("empty") << QString() << QString();
}

void AppLocalizationsTest::withdrawnLanguageCodes_areReplaced()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(replaceWithdrawnLanguageCode(code), expected);
}

// Runs without a graphical application object, as the tests open no window. The include below
// pulls in the meta-object code that Q_OBJECT needs for a class defined in a source file.
QTEST_GUILESS_MAIN(AppLocalizationsTest)
#include "AppLocalizationsTest.moc"
