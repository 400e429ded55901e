/*
 * Holds the locale table against the two lookups over it and against itself. The tests walk
 * localeTable and compare the pointers from findLocaleByName and findLocaleByLCID with the address
 * of the row, so an equal copy would not pass. The last test goes through the lang functions,
 * which fall back on a default given by the caller.
 */
#include "locale/lookup.h"

#include <crux/locale/lang.h>

#include "support/testing.h"

#include <QRegularExpression>

namespace crux::locale {
namespace {

TEST(LocaleTable, ConcurrentFirstLookupsFindEveryRowByNameAndLCID)
{
    // Nothing in this test looks a row up before the threads start, so the first lookups can
    // coincide.
    test::runConcurrently(4, [](int) {
        for (const LocaleRecord& row : localeTable) {
            const QString name = row.name;
            SCOPED_TRACE(name);
            EXPECT_EQ(findLocaleByName(name), &row);
            EXPECT_EQ(findLocaleByName(name.toUpper()), &row);
            // ga_IE and ir_IE share LCID 0x083c, and the lookup by number settles on ir_IE. By
            // name each is still found as itself.
            EXPECT_EQ(findLocaleByLCID(row.lcid),
                      name == "ga_IE" ? findLocaleByName("ir_IE") : &row);
        }
    });
}

TEST(LocaleTable, TheColumnsOfEachRowAgree)
{
    const QRegularExpression form("^[a-z]{2,3}(?:_([A-Z][a-z]{3}))?(?:_[A-Z]{2}|_029)?$");
    for (const LocaleRecord& row : localeTable) {
        // "C" is one capital letter, which the pattern does not allow.
        if (&row == findLocaleByName("C"))
            continue;
        SCOPED_TRACE(row.name);
        const QRegularExpressionMatch name = form.match(row.name);
        EXPECT_TRUE(name.hasMatch());
        EXPECT_TRUE(name.captured(1).isEmpty() || name.captured(1) == row.script);
        EXPECT_TRUE(QString(row.scripts).contains(QString(row.script) + ';'));
        EXPECT_EQ(lang::isUseCJKScript(row.lcid), QString(row.scripts).contains("Hani"));
        EXPECT_NE(*row.nativeName, 0);
        if (*row.windowsName && row.codePage) {
            // Text after the last dot that is no number converts to 0, which cannot equal the code
            // page, as that is not zero here.
            EXPECT_EQ(QString(row.windowsName).section('.', -1).toUInt(), row.codePage);
        }
    }
}

// "az_Latn_AZ" is called as "az_Latn" is, invisible characters included, and then its region.
TEST(LocaleTable, ARowWithARegionAndAScriptIsCalledAsItsScriptsRow)
{
    const QRegularExpression form("^(.+) \\(.+\\)$");
    int rows = 0;
    for (const LocaleRecord& row : localeTable) {
        const QString name = row.name;
        if (name.count('_') != 2)
            continue;
        SCOPED_TRACE(name);
        ++rows;
        // "az_Latn_AZ" is cut to "az_Latn".
        const LocaleRecord* scriptRow = findLocaleByName(name.section('_', 0, 1));
        ASSERT_NE(scriptRow, nullptr);
        const QString language = form.match(QString::fromUtf16(scriptRow->nativeName)).captured(1);
        const QRegularExpressionMatch native = form.match(QString::fromUtf16(row.nativeName));
        // A name that does not fit the pattern captures nothing; without this check two such names
        // would pass as equal.
        EXPECT_FALSE(language.isEmpty());
        EXPECT_EQ(native.captured(1), language);
    }
    // The count keeps the test from passing because the loop skipped the rows.
    EXPECT_EQ(rows, 20);
}

TEST(LocaleTable, ANameIsNotNormalisedBeyondItsASCIICase)
{
    // Unicode lowercases the Kelvin sign to "k", which would make this "ko". The next name starts
    // with 0x164, whose low byte alone is "d".
    const QString kelvinSign = QString(QChar(0x212a)) + "o";
    const QString sameLowByte = QString(QChar(0x100 + 'd')) + "e";
    const QString leadingNul = QString(QChar(0)) + "de";
    for (const QString& name : QStringList{"", "en-US", " en_US", "en_US.UTF-8", "zh_Hant_TW",
                                           "xzm_Latn_DZ", kelvinSign, sameLowByte, leadingNul,
                                           QString(QChar(0xd800)), QString(100'000, 'a') + "de"}) {
        EXPECT_EQ(findLocaleByName(name), nullptr) << name.left(20);
    }
    // 0x10409 has the low 16 bits of en_US, 0x0409, so the whole number has to be compared.
    EXPECT_EQ(findLocaleByLCID(0x10409), nullptr);
}

TEST(Lang, NamesAreHyphenatedAndUnknownOnesGiveTheDefault)
{
    EXPECT_EQ(lang::toName(0x082c, "def"), "az-Cyrl-AZ");
    EXPECT_EQ(lang::toName(0x083c, "def"), "ir-IE");
    EXPECT_EQ(lang::toName(0, "def"), "C");
    // The default gets its hyphen too.
    EXPECT_EQ(lang::toName(0xffff, "pt_BR"), "pt-BR");

    EXPECT_EQ(lang::toLCID("ZH-cn", 7), 0x0804u);
    EXPECT_EQ(lang::toLCID("sr-Latn_RS", 7), 0x241au);
    // 0 is the number of "C" and not a failure; 7 would be.
    EXPECT_EQ(lang::toLCID("c", 7), 0u);
    EXPECT_EQ(lang::toLCID("zh-Hant-TW", 7), 7u);

    EXPECT_EQ(lang::script(0x0011, "def"), "Jpan");
    EXPECT_EQ(lang::script(0, "def"), "def");
    EXPECT_EQ(lang::script(0xffff, "def"), "def");
}

} // namespace
} // namespace crux::locale
