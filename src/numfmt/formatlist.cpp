#include "numfmt/formatlist.h"

#include <utility>

namespace crux::numfmt {
namespace {

bool isHalfDaySlash(std::u16string_view format, std::size_t position)
{
    if (position < 2)
        return false;
    const std::u16string_view around = format.substr(position - 2, 5);
    return around == u"AM/PM" || around == u"am/pm";
}

} // namespace

const WCHAR* formatAt(const Formats& formats, int index)
{
    return static_cast<std::size_t>(index) < formats.size() ? formats[index].c_str() : u"";
}

FormatList::FormatList(int size) : m_entries(size) {}

FormatList::~FormatList() = default;

void FormatList::reset()
{
    for (mbx::lw_wstring& format : m_entries)
        format.clear();
    m_separatorsExchanged = false;
}

void FormatList::copy(int from, int to)
{
    m_entries[to] = m_entries[from];
}

void FormatList::exchangeSeparators(const IndexSet& indexes)
{
    if (std::exchange(m_separatorsExchanged, true))
        return;
    indexes.forEach([this](int index) {
        for (WCHAR& unit : m_entries[index]) {
            if (unit == u'.' || unit == u',')
                unit = unit == u'.' ? u',' : u'.';
        }
    });
}

void FormatList::slashesToHyphens(const IndexSet& indexes)
{
    indexes.forEach([this](int index) {
        mbx::lw_wstring& format = m_entries[index];
        for (std::size_t position = 0; position < format.size(); ++position) {
            if (format[position] == u'/' && !isHalfDaySlash(format, position))
                format[position] = u'-';
        }
    });
}

void FormatList::assignPacked(std::u16string_view table)
{
    while (!table.empty()) {
        const std::u16string_view format(table.data());
        table.remove_prefix(format.size() + 1);
        const std::size_t count = table.front();
        for (const char16_t index : table.substr(1, count))
            m_entries[index] = format;
        table.remove_prefix(1 + count);
    }
}

} // namespace crux::numfmt
