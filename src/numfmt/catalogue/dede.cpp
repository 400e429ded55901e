// German (Germany).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {

void UbNumFmtStrDeDe::loadFormats()
{
    loadUsFormats();
    // The shared tables go on after the en-US list, because loadUsFormats resets everything, and
    // before copyDefaults, which reads the finished 106, 111 and 143.
    m_formats.assign<kEuroDifferences>();
    m_formats.assign<kGermanDifferences>();
    copyDefaults();
}

void UbNumFmtStrDeDe::applyDateSeparator1()
{
    m_formats.slashesToHyphens(kSlashedDates);
}

void UbNumFmtStrDeDe::applyCommaAsDecimal()
{
    // Exchange first: a comma-variant text assigned earlier would have its separators turned back.
    m_formats.exchangeSeparators({kNumberFormats, 187});
    m_formats.assign<kEuroCommaVariant>();
}

} // namespace crux::numfmt::catalogue
