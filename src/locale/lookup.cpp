#include "locale/lookup.h"

#include "base/once.h"

#include <QHash>

#include <array>
#include <optional>

namespace crux::locale {
namespace {

// A name in lower case, a byte for each character, so that a lookup allocates nothing.
using FoldedName = QPair<quint64, quint64>;
static_assert(sizeof(LocaleRecord::name) <= sizeof(FoldedName));

// Nothing for a text that is too long or too foreign to be a row's name.
std::optional<FoldedName> fold(const QString& name)
{
    if (name.size() >= static_cast<int>(sizeof(LocaleRecord::name)))
        return std::nullopt;
    quint64 high = 0;
    quint64 low = 0;
    for (const QChar character : name) {
        const char16_t unit = character.unicode();
        if (unit == 0 || unit > 0x7f)
            return std::nullopt;
        high = high << 8 | low >> 56;
        low = low << 8 | (unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit);
    }
    return FoldedName(high, low);
}

using NameIndex = QHash<FoldedName, const LocaleRecord*>;

NameIndex buildNameIndex()
{
    NameIndex index;
    for (const LocaleRecord& row : localeTable)
        index.insert(*fold(nameOf(row)), &row);
    return index;
}

// The number of each LCID's row, counted from 1. All of them are below 0x8000.
using LCIDIndex = std::array<std::uint16_t, 0x8000>;

LCIDIndex buildLCIDIndex()
{
    LCIDIndex index{};
    std::uint16_t number = 0;
    for (const LocaleRecord& row : localeTable)
        index.at(row.lcid) = ++number;
    return index;
}

// Each name is a literal, whose copies count no references: a copy is most of the work of an
// answer by LCID.
using Names = std::array<QString, kLocaleCount>;

Names buildNames()
{
#define CRUX_LOCALE(lcid, name, ...) QStringLiteral(name),
    return {
#include "locale/localerows.inc"
    };
#undef CRUX_LOCALE
}

} // namespace

const LocaleRecord* findLocaleByLCID(unsigned int lcid)
{
    static Once<LCIDIndex> kept;
    const LCIDIndex& index = kept.get(buildLCIDIndex);
    return lcid < index.size() && index[lcid] != 0 ? &localeTable[index[lcid] - 1] : nullptr;
}

const LocaleRecord* findLocaleByName(const QString& name)
{
    static Once<NameIndex> index;
    const std::optional<FoldedName> key = fold(name);
    return key ? index.get(buildNameIndex).value(*key) : nullptr;
}

const QString& nameOf(const LocaleRecord& row)
{
    static Once<Names> names;
    return names.get(buildNames)[&row - localeTable];
}

} // namespace crux::locale
