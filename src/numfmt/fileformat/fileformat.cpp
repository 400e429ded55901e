#include "numfmt/fileformat/fileformat.h"

namespace crux::numfmt::fileformat {

const WCHAR* UbExcelrwStr::getFormatString(int index) const
{
    return formatAt(m_formats.entries(), index);
}

} // namespace crux::numfmt::fileformat
