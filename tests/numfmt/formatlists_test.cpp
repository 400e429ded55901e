/*
 * Freezes the number format lists of the locales below by digest and checks how their variants
 * come about. The lists are reached in two ways: whole, by LCID, through fileFormatsOf() and
 * catalogueOf(), and entry by entry through the list classes, whose variants can be applied and
 * undone in place. Both have to agree.
 */
#include "numfmt/formatlocales.h"

#include "numfmt/catalogue/catalogue.h"
#include "numfmt/fileformat/fileformat.h"

#include "support/testing.h"

#include <QCryptographicHash>

namespace crux::numfmt {
namespace {

QStringList texts(const Formats& formats)
{
    QStringList all;
    for (const mbx::lw_wstring& format : formats)
        all << QString::fromStdU16String(format);
    return all;
}

// Each text is followed by a line feed, so the digest depends on the order of the texts and on
// where each one ends. The first 8 hex digits, 32 bits of the hash, are kept.
QByteArray digest(std::initializer_list<Formats> lists)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const Formats& list : lists)
        hash.addData(texts(list).join('\n').toUtf8() + '\n');
    return hash.result().toHex().left(8);
}

// Stored files rely on every code unit, so a change to a list must be meant: it changes a digest.
const struct {
    const char* name;
    int lcid;
    // Covers two variants, the next one four. Equal digests mean equal lists, as for the file
    // formats of de_AT and de_DE.
    const char* fileFormats;
    const char* catalogue;
} kLocales[] = {
    {"de_AT", 3079, "6a4bf677", "f8c9455a"},  {"de_DE", 1031, "6a4bf677", "d52ab4db"},
    {"en_AU", 3081, "8a116345", "cb2f8a49"},  {"en_CA", 4105, "3677123f", "3a7e3b96"},
    {"en_GB", 2057, "733b4cb8", "d3796ab6"},  {"en_ID", 14345, "4b0a85ff", "ff195162"},
    {"en_IE", 6153, "6a4bf677", "4da36113"},  {"en_IN", 16393, "82a0b450", "02892a6e"},
    {"en_MY", 17417, "6c61563d", "1e8e46a7"}, {"en_NZ", 5129, "8a116345", "cb2f8a49"},
    {"en_PH", 13321, "eb2ae570", "d266d6c2"}, {"en_US", 1033, "a020afb0", "a71740f7"},
    {"es_ES", 3082, "6a4bf677", "75c8987c"},  {"ga_IE", 2108, "6a4bf677", "fffdf5e5"},
    {"hi_IN", 1081, "b1e2cf75", "8159233a"},  {"id_ID", 1057, "4a1bb09f", "f1d072cf"},
    {"ja_JP", 1041, "08b66e28", "7384bd00"},  {"ms_MY", 1086, "70462b5f", "a86ced81"},
    {"pt_BR", 1046, "e198f917", "3c5ca64e"},  {"pt_PT", 2070, "971f9cba", "311af065"},
    {"ru_RU", 1049, "f90ef275", "eb55f926"},  {"th_TH", 1054, "c16077ea", "b29e6139"},
    {"vi_VN", 1066, "3d89d2da", "511d3f74"},  {"zh_CN", 2052, "5303c5ae", "e4866ba8"},
    {"zh_HK", 3076, "453c0142", "e034f2d9"},  {"zh_TW", 1028, "0768e5bf", "c3d17560"},
};

TEST(FormatLists, EveryListAndVariantIsUnchanged)
{
    for (const auto& [name, lcid, fileFormats, catalogue] : kLocales) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isSupportedFormatLcid(lcid));
        EXPECT_EQ(digest({fileFormatsOf(lcid, 0), fileFormatsOf(lcid, 1)}), fileFormats);
        // The order of the variants is part of the digest; another order would change the expected
        // values.
        EXPECT_EQ(digest({catalogueOf(lcid, 0, 0), catalogueOf(lcid, 0, 1), catalogueOf(lcid, 1, 0),
                          catalogueOf(lcid, 1, 1)}),
                  catalogue);
        // Of the values tried, only 1 selects the other variant; the rest act as 0.
        for (const int sign : {-1, 2, 3}) {
            EXPECT_EQ(fileFormatsOf(lcid, sign), fileFormatsOf(lcid, 0));
            EXPECT_EQ(catalogueOf(lcid, sign, 0), catalogueOf(lcid, 0, 0));
        }
    }
}

TEST(FormatLists, KeepWhatAnEditorOrACompilerMightTidyAway)
{
    const QStringList us = texts(catalogueOf(EnUs, 0, 0));
    EXPECT_EQ(us[23], QString("# ?") + "?/?" + "?");
    EXPECT_EQ(us[161], QString("# ") + QChar(0x0e));
    // The space at the end belongs to the format.
    EXPECT_EQ(us[183], "#,##0_ ");
    // The last two units are "o" and a combining hook above; normalising the text would merge them
    // into one.
    EXPECT_EQ(catalogueOf(ViVn, 0, 0)[175], (mbx::lw_wstring{0x110, 0x6f, 0x309}));
}

TEST(FormatLists, AVariantAppliesOnceAndLoadingAgainUndoesIt)
{
    catalogue::UbNumFmtStrEnMa list(1, 1);
    const auto entries = [&] {
        QStringList all;
        for (int index = 0; index < list.kCount; ++index)
            all << QString::fromUtf16(list.getFormatString(index));
        return all;
    };

    // The constructor has already applied both variants, so applying them again must change
    // nothing.
    list.applyDateSeparator(1);
    list.applyCommaAsDecimal();
    EXPECT_EQ(entries(), texts(catalogueOf(EnMy, 1, 1)));
    // Loading anew gives the plain list, on which the comma can then be applied alone.
    list.initFormats(0);
    EXPECT_EQ(entries(), texts(catalogueOf(EnMy, 0, 0)));
    list.applyCommaAsDecimal();
    EXPECT_EQ(entries(), texts(catalogueOf(EnMy, 0, 1)));
}

TEST(FormatLists, AnIndexOutOfRangeGivesAnEmptyText)
{
    for (const int index : {-1, 193}) {
        // The result is dereferenced, so it must point to an empty text and not be null. It is
        // read while the temporary list still exists.
        EXPECT_EQ(*catalogue::UbNumFmtStrUs(0, 0).getFormatString(index), 0);
        EXPECT_EQ(*fileformat::UbExcelrwStrUs(0).getFormatString(index), 0);
    }
}

} // namespace
} // namespace crux::numfmt
