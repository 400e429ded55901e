// German (Austria).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{179}, u"_-€ * #,##0.00_-;-€ * #,##0.00_-;_-€ * -??_-;_-@_-"},
    {{180}, uR"(_-€ * #,##0_-;-€ * #,##0_-;_-€ * "-"_-;_-@_-)"},
    {{187}, u"€ #,##0.00_);[Red](€ #,##0.00)"},
};

// The exchange cannot remove quotation marks, so 180 is spelt out here with its zero section as a
// bare hyphen.
constexpr FormatEntry kCommaVariant[] = {
    {{180}, u"_-€ * #.##0_-;-€ * #.##0_-;_-€ * -_-;_-@_-"},
};

} // namespace

void UbNumFmtStrDeOr::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
    m_formats.assign<kGermanDifferences>();
    // Laid over the two shared tables, so 179, 180 and 187 end with the texts from this file
    // whatever those tables hold.
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrDeOr::applyDateSeparator1()
{
    m_formats.slashesToHyphens(kSlashedDates);
}

void UbNumFmtStrDeOr::applyCommaAsDecimal()
{
    // Entry 187 is added for its amount: € #,##0.00_) becomes € #.##0,00_).
    m_formats.exchangeSeparators({kNumberFormats, 187});
    m_formats.assign<kEuroCommaVariant>();
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
