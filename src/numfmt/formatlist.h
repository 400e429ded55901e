#pragma once

#include <crux/compat/types.h>

#include "numfmt/formattable.h"

#include <vector>

namespace crux::numfmt {

using Formats = std::vector<mbx::lw_wstring>;

/// Entry `index` of `formats`; an empty text when there is none.
const WCHAR* formatAt(const Formats& formats, int index);

/// A fixed number of formats, and the rules by which locales derive theirs. Following a rule a
/// second time changes nothing.
class FormatList
{
public:
    explicit FormatList(int size);
    ~FormatList();

    const Formats& entries() const { return m_entries; }

    /// Empties every entry.
    void reset();

    /// Writes the entries of `Table`, an array of `FormatEntry`.
    template <const auto& Table>
    void assign()
    {
        static constexpr auto kPacked = packed<Table>();
        assignPacked({kPacked.data(), kPacked.size()});
    }

    void copy(int from, int to);

    /// Exchanges '.' and ',', once between two resets.
    void exchangeSeparators(const IndexSet& indexes);

    /// Turns each '/' into '-', except that of "AM/PM" and "am/pm".
    void slashesToHyphens(const IndexSet& indexes);

private:
    void assignPacked(std::u16string_view table);

    Formats m_entries;
    bool m_separatorsExchanged = false;
};

} // namespace crux::numfmt
