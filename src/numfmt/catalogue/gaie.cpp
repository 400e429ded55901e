// Irish (Ireland).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kCommaVariant[] = {
    {{180}, u"_-€* #.##0_-;-€* #.##0_-;_-€* -_-;_-@_-"},
};

} // namespace

void UbNumFmtStrGaIe::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
    copyDefaults();
}

void UbNumFmtStrGaIe::applyDateSeparator1()
{
    m_formats.slashesToHyphens(kSlashedDates);
}

void UbNumFmtStrGaIe::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
    m_formats.assign<kEuroCommaVariant>();
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
