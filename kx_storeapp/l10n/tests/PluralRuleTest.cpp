/*
 * Checks two answers of PluralRule against tables of locales and numbers: the plural category of a
 * number, and the text chosen from a set of forms. Each test function runs once per row that its
 * `_data` partner adds, and builds a new rule from the row's locale. The two tables differ on
 * purpose: for 0, 1 and -1 the chosen text need not be the one the category suggests.
 */
#include "l10n/PluralRule.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// addColumn and QFETCH pass values through Qt's meta-type system, so the enum has to be declared
// to it, outside any namespace, before the tests use it as a column type.
Q_DECLARE_METATYPE(PluralRule::Category)

namespace {
// Forms that name themselves, so that a result shows which form was chosen.
PluralTexts formsNamed(bool withZero, bool withTwo, bool withFew)
{
    // A form whose flag is false keeps its default value, which the rows count as having no such
    // text; `one` and `other` are set for every row.
    PluralTexts texts;
    if (withZero)
        texts.zero = u"zero"_s;
    texts.one = u"one"_s;
    if (withTwo)
        texts.two = u"two"_s;
    if (withFew)
        texts.few = u"few"_s;
    texts.other = u"other"_s;
    return texts;
}
} // namespace

// Qt Test pairs a slot with its table by the `_data` suffix, so both names must change together.
class PluralRuleTest : public QObject
{
    Q_OBJECT
private slots:
    void categoryOf_followsCldr_data();
    void categoryOf_followsCldr();
    void select_triesZeroOneTwoThenTheCategory_data();
    void select_triesZeroOneTwoThenTheCategory();
};

void PluralRuleTest::categoryOf_followsCldr_data()
{
    using C = PluralRule::Category;
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<C>("expected");
    // The edges matter here: Czech `few` covers 2 to 4 but not 22, French counts 0 as `one`, -1 is
    // `one` in English, and the unknown locale gives `other` even for 1.
    const struct
    {
        const char* locale;
        qint64 n;
        C expected;
    } rows[] = {
        {"cs", 0, C::other}, {"cs", 1, C::one},    {"cs", 2, C::few},         {"cs", 3, C::few},
        {"cs", 4, C::few},   {"cs", 5, C::other},  {"cs", 12, C::other},      {"cs", 22, C::other},
        {"de", 0, C::other}, {"de", 1, C::one},    {"de", 2, C::other},       {"de", 21, C::other},
        {"en", 0, C::other}, {"en", 1, C::one},    {"en", 5, C::other},       {"en", -1, C::one},
        {"fr", 0, C::one},   {"fr", 1, C::one},    {"fr", 2, C::other},       {"fr", 1000000, C::many},
        {"es", 1, C::one},   {"es", 21, C::other}, {"es", 1000000, C::many},  {"it", 1000000, C::many},
        {"it", 1, C::one},   {"nl", 1, C::one},    {"nl", 1000000, C::other}, {"zz", 1, C::other},
    };
    for (const auto& row : rows)
        QTest::addRow("%s %lld", row.locale, row.n) << QString::fromLatin1(row.locale) << row.n << row.expected;
}

void PluralRuleTest::categoryOf_followsCldr()
{
    QFETCH(QString, locale);
    QFETCH(qint64, n);
    QFETCH(PluralRule::Category, expected);
    QCOMPARE(PluralRule(locale).categoryOf(n), expected);
}

void PluralRuleTest::select_triesZeroOneTwoThenTheCategory_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<bool>("withZero");
    QTest::addColumn<bool>("withTwo");
    QTest::addColumn<bool>("withFew");
    QTest::addColumn<QString>("expected");
    // Texts for exactly 0, 1 and 2 come before the category. English -1 has category `one` but
    // gets "other", while "zz" 1 has category `other` but gets "one". Czech 2 falls from "two" to
    // "few" to "other" as those texts are left out.
    const struct
    {
        const char* name;
        const char* locale;
        qint64 n;
        bool withZero, withTwo, withFew;
        const char* expected;
    } rows[] = {
        {"zero text wins over French one", "fr", 0, true, false, false, "zero"},
        {"French 0 without zero text is not the one text", "fr", 0, false, false, false, "other"},
        {"English 0 without zero text", "en", 0, false, false, false, "other"},
        {"one", "en", 1, true, true, true, "one"},
        {"one in French", "fr", 1, true, false, false, "one"},
        {"two text before category", "en", 2, false, true, false, "two"},
        {"Czech 2 with two text", "cs", 2, true, true, true, "two"},
        {"Czech 2 without two text is few", "cs", 2, true, false, true, "few"},
        {"Czech 2 without two or few", "cs", 2, true, false, false, "other"},
        {"Czech 3 is few", "cs", 3, true, true, true, "few"},
        {"Czech 4 is few", "cs", 4, true, true, true, "few"},
        {"Czech 3 without few text", "cs", 3, true, true, false, "other"},
        {"Czech 5", "cs", 5, true, true, true, "other"},
        {"Czech 21", "cs", 21, true, true, true, "other"},
        {"few text unused where 3 is not few", "en", 3, true, true, true, "other"},
        {"French many gives other", "fr", 1000000, true, false, false, "other"},
        {"negative one is not the one text", "en", -1, true, false, false, "other"},
        {"unknown locale", "zz", 5, true, true, true, "other"},
        {"unknown locale one", "zz", 1, true, true, true, "one"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.locale) << row.n << row.withZero << row.withTwo
                                << row.withFew << QString::fromLatin1(row.expected);
    }
}

void PluralRuleTest::select_triesZeroOneTwoThenTheCategory()
{
    QFETCH(QString, locale);
    QFETCH(qint64, n);
    QFETCH(bool, withZero);
    QFETCH(bool, withTwo);
    QFETCH(bool, withFew);
    QFETCH(QString, expected);
    // The forms contain their own names, so a failure prints which form was picked instead.
    QCOMPARE(PluralRule(locale).select(n, formsNamed(withZero, withTwo, withFew)), expected);
}

QTEST_GUILESS_MAIN(PluralRuleTest)
#include "PluralRuleTest.moc"
