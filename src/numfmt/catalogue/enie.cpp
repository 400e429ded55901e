// English (Ireland).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{106}, u"[$-1009]dddd d MMMM yyyy;@"},
    {{110}, u"yyyy-mm-dd;@"},
    {{111}, u"dd/MM/yyyy;@"},
};

// Moves the yyyy-mm-dd;@ format from 110 to 111 and blanks 110, so it is not listed twice. The
// default short date, 188, is not copied again and does not follow 111 to this text.
constexpr FormatEntry kDateVariant[] = {
    {{110}, u""},
    {{111}, u"yyyy-mm-dd;@"},
};

constexpr FormatEntry kCommaVariant[] = {
    {{180}, u"_-€* #.##0_-;-€* #.##0_-;_-€* -_-;_-@_-"},
};

} // namespace

void UbNumFmtStrEnIe::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrEnIe::applyDateSeparator1()
{
    m_formats.slashesToHyphens(kSlashedDates);
    m_formats.assign<kDateVariant>();
}

void UbNumFmtStrEnIe::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
    m_formats.assign<kEuroCommaVariant>();
    // Comes last so that its 180 prevails over the shared euro text.
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
