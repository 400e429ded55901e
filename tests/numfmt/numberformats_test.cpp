#include <crux/numfmt/numberformats.h>

#include "numfmt/formatlocales.h"
#include "numfmt/formatter.h"

#include "support/testing.h"

#include <algorithm>

namespace crux::numfmt {
namespace {

QString text(const WCHAR* format)
{
    return format ? QString::fromUtf16(format) : "(null)";
}

QString separators()
{
    const WCHAR all[] = {_XNFGetDecimalPoint(), _XNFGetGroupSeparator(), _XNFGetListSeparator(), 0};
    return text(all);
}

void initialiseIn(const char* systemLocale, int skipCommaDetection = 0)
{
    qputenv("LC_ALL", systemLocale);
    EXPECT_EQ(_XNFInitMultilingualInfo(skipCommaDetection), 0);
}

void setCommaForUser(const QByteArray& value)
{
    const QByteArray key = R"(ub\Application%20Settings\IsCommaAsDec=)";
    test::writeUserSettings(value.isEmpty() ? "" : "[6.0]\n" + key + value);
}

void setCommaForMachine(const QByteArray& value)
{
    const QByteArray key = R"(Tallowin\Rudezo\6.0\ub\Application%20Settings\IsCommaAsDec=)";
    test::writeFile(test::scratchPath("xdg/tallowin.conf"),
                    value.isEmpty() ? "" : "[Software]\n" + key + value);
}

TEST(NumberFormats, AnswerWithDefaultsBeforeTheInitialisation)
{
    EXPECT_EQ(_XNFGetLangVersion(), 0);
    EXPECT_EQ(_XNFGetDateTimeLCID(), 0);
    EXPECT_FALSE(_XNFIsSupportCommaAsDec());
    EXPECT_EQ(separators(), ".,,");
    EXPECT_EQ(text(_XNFGetUbStr(0)) + text(_XNFGetExcelStr(0)) + text(_XNFGetDateStr(0, 0))
                  + text(_XNFGetTimeStr(0, 1)),
              "");
}

TEST(NumberFormats, TheSystemLocaleChoosesTheFormatsAndSeparators)
{
    const struct {
        const char* system;
        int lcid;
        const char* separators;
        const char* number;
        const char* shortDate;
    } cases[] = {
        {"en_US", EnUs, ".,,", "#,##0.00", "m/d/yyyy"},
        {"ja_JP", JaJp, ".,,", "#,##0.00", "yyyy/m/d"},
        {"ms_MY", MsMy, ".,;", "#,##0.00", "dd/mm/yyyy"},
        {"ru_RU", RuRu, ",.;", "#.##0,00", "dd.mm.yyyy"},
        {"pt_PT", PtPt, ",.;", "#,##0.00", "dd/mm/yyyy"},
        {"ko_KR", EnGb, ".,,", "#,##0.00", "dd/mm/yyyy"},
        {"fr_FR", EnGb, ",.;", "#.##0,00", "dd/mm/yyyy"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.system);
        EXPECT_TRUE(test::runForked([&] {
            initialiseIn(each.system);
            EXPECT_EQ(_XNFGetLangVersion(), each.lcid);
            EXPECT_EQ(_XNFGetDateTimeLCID(), each.lcid);
            EXPECT_EQ(separators(), each.separators);
            EXPECT_EQ(text(_XNFGetUbStr(4)), each.number);
            EXPECT_EQ(text(_XNFGetExcelStr(14)), each.shortDate);
        }));
    }
}

TEST(NumberFormats, OfTheSuitesLanguagesOnlyThaiOverridesTheSystem)
{
    for (const int language : {ThTh, JaJp}) {
        test::writeUserSettings("[6.0]\noptions\\DefaultLanguage=" + QByteArray::number(language));
        EXPECT_TRUE(test::runForked([&] {
            initialiseIn("en_AU");
            EXPECT_EQ(_XNFGetLangVersion(), language == ThTh ? ThTh : EnAu);
        }));
    }
}

TEST(NumberFormats, TheOverseasEditionTakesIrishFormatsForFrenchAndItalian)
{
    test::writeOemConfig("[Product]\nVersionID=6\n");
    initialiseIn("it_IT");
    EXPECT_EQ(_XNFGetLangVersion(), EnIe);

    for (const auto& [lcid, stored] : {std::pair{1054, ThTh}, {1036, EnIe}, {0, EnGb}}) {
        EXPECT_EQ(_XNFSetDateTimeLCID(lcid), 0);
        EXPECT_EQ(_XNFGetDateTimeLCID(), stored);
    }
    _XNFInitMultilingualInfo(1);
    EXPECT_EQ(_XNFGetDateTimeLCID(), EnGb);
    EXPECT_EQ(_XNFGetLangVersion(), EnIe);
    EXPECT_EQ(_XNFIsCommaAsDec(), 1);
}

TEST(NumberFormats, TheCommaSettingCountsForEnglishAndTheUsersHoldsOverTheMachines)
{
    const struct {
        const char* system;
        const char* user;
        const char* machine;
        int comma;
    } cases[] = {
        {"en_US", "", "", 0},   {"en_US", "1", "", 1},    {"en_IN", "", "1", 1},
        {"en_GB", "0", "1", 0}, {"en_CA", "abc", "1", 0}, {"en_NZ", "-1", "0", -1},
        {"en_IE", "1", "1", 0}, {"ja_JP", "1", "1", 0},   {"de_DE", "0", "0", 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.system << ' ' << each.user << '/' << each.machine);
        setCommaForUser(each.user);
        setCommaForMachine(each.machine);
        EXPECT_TRUE(test::runForked([&] {
            initialiseIn(each.system);
            EXPECT_EQ(_XNFIsCommaAsDec(), each.comma);
        }));
    }
}

TEST(NumberFormats, TheUsbEditionReadsItsOwnFileInPlaceOfTheUsers)
{
    test::writeFile(test::exePath("cfgs/setup.cfg"), "[Local]\nUSBVersion=true\n");
    setCommaForUser("1");
    setCommaForMachine("2");
    EXPECT_TRUE(test::runForked([] {
        initialiseIn("en_US");
        EXPECT_EQ(_XNFIsCommaAsDec(), 2);
    }));

    test::writeFile(test::exePath("cfgs/rculwub.cfg"),
                    R"(<registry><key id="Application Settings" _IsCommaAsDec="3"/></registry>)");
    initialiseIn("en_US");
    EXPECT_EQ(_XNFIsCommaAsDec(), 3);
}

TEST(NumberFormats, AHostCanRuleTheCommaOutOnlyBeforehand)
{
    EXPECT_TRUE(test::runForked([] {
        EXPECT_EQ(_XNFShieldCommaAsDecForZIL(), 0);
        initialiseIn("de_DE");
        EXPECT_EQ(separators(), ".,,");
    }));
    EXPECT_TRUE(test::runForked([] {
        initialiseIn("de_DE", 1);
        EXPECT_EQ(separators(), ".,,");
    }));

    initialiseIn("de_DE");
    _XNFShieldCommaAsDecForZIL();
    for (const bool localeDecimal : {false, true}) {
        WCHAR number[8];
        formatDoubleU16(2, number, 8, false, FixedLayout, false, 0, localeDecimal, 3.7);
        EXPECT_EQ(text(number), localeDecimal ? "3,70" : "3.70");
    }
}

TEST(NumberFormats, EveryLocaleIndexHasItsDatesAndTimes)
{
    initialiseIn("en_US");
    const int lcids[] = {2052, 1028, 3076, 1033, 2057, 3081,  5129,  4105,  1041, 1066, 1054,
                         2070, 1046, 1086, 1081, 1057, 17417, 13321, 14345, 1049, 3082};
    for (int index = 0; index < 21; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(_XNFcovertIdxToLcid(index), lcids[index]);
        EXPECT_EQ(_XNFcovertLCIDtoIdx(lcids[index]), index);

        // Entries 103 to 138 are empty beyond the end of a shorter date list.
        const Formats catalogue = catalogueOf(lcids[index], 0, 0);
        for (int j = 0; j < 36; ++j)
            EXPECT_EQ(_XNFGetDateStr(index, j), catalogue[103 + j]) << j;
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(_XNFGetTimeStr(index, j), catalogue[139 + j]) << j;
    }
    EXPECT_EQ(_XNFcovertLCIDtoIdx(DeDe), 3);

    for (const int outside : {-1, 193}) {
        EXPECT_EQ(_XNFcovertIdxToLcid(outside), EnUs);
        EXPECT_EQ(text(_XNFGetUbStr(outside)) + text(_XNFGetExcelStr(outside)), "");
        EXPECT_EQ(text(_XNFGetDateStr(outside, 3)) + text(_XNFGetTimeStr(outside, 1)), "");
    }
    EXPECT_EQ(text(_XNFGetDateStr(21, 3)) + text(_XNFGetDateStr(3, 37))
                  + text(_XNFGetTimeStr(3, 16)),
              "");
}

TEST(NumberFormats, ConcurrentInitialisationsGiveEveryoneTheSameTexts)
{
    const WCHAR* general[8] = {};
    test::runConcurrently(8, [&](int thread) {
        const QString early = text(_XNFGetExcelStr(0));
        EXPECT_TRUE(early.isEmpty() || early == "General");
        _XNFInitMultilingualInfo(1);
        general[thread] = _XNFGetExcelStr(0);
    });
    EXPECT_EQ(text(general[0]), "General");
    EXPECT_EQ(std::count(general, general + 8, general[0]), 8);
}

} // namespace
} // namespace crux::numfmt
