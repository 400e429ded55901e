#include "numfmt/numformatstr.h"

namespace crux::numfmt {

void UbNumFormatStr::initFormats(int sign)
{
    loadFormats();
    applyDateSeparator(sign);
}

void UbNumFormatStr::applyDateSeparator(int sign)
{
    if (sign == 1)
        applyDateSeparator1();
    else if (sign == 2)
        applyDateSeparator2();
}

} // namespace crux::numfmt
