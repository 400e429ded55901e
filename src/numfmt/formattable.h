#pragma once

// Number formats by index, written down as constants:
//
//     constexpr FormatEntry kDifferences[] = {
//         {{14, range(27, 31)}, u"d/mm/yyyy"},
//         {{37}, uR"(#,##0;\-#,##0)"},
//     };
//
// Such a table never reaches the library as it stands, because the loader would have to relocate
// each of some thousand text pointers in every process. The compiler packs it into one string.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace crux::numfmt {

/// A set of indexes below 256.
class IndexSet
{
public:
    constexpr IndexSet(int index) { m_words[index / kWordBits] = bit(index); }

    constexpr IndexSet(std::initializer_list<IndexSet> parts)
    {
        for (const IndexSet& part : parts) {
            for (int word = 0; word < kWords; ++word)
                m_words[word] |= part.m_words[word];
        }
    }

    /// Calls `visit` with each index, in rising order.
    template <typename Visit>
    constexpr void forEach(Visit visit) const
    {
        for (int word = 0; word < kWords; ++word) {
            for (std::uint64_t rest = m_words[word]; rest != 0; rest &= rest - 1)
                visit(word * kWordBits + __builtin_ctzll(rest));
        }
    }

private:
    static constexpr int kWords = 4;
    static constexpr int kWordBits = 64;

    static constexpr std::uint64_t bit(int index) { return std::uint64_t{1} << index % kWordBits; }

    std::uint64_t m_words[kWords] = {};
};

/// The indexes from `first` to `last`, both included.
constexpr IndexSet range(int first, int last)
{
    IndexSet indexes(first);
    for (int index = first + 1; index <= last; ++index)
        indexes = {indexes, index};
    return indexes;
}

struct FormatEntry {
    IndexSet indexes;
    std::u16string_view format;
};

/// Hands `put` the packed form of `table`: for each entry its format, a NUL, the number of its
/// indexes and the indexes.
template <std::size_t Entries, typename Put>
constexpr void writePacked(const FormatEntry (&table)[Entries], Put put)
{
    for (const FormatEntry& entry : table) {
        for (const char16_t unit : entry.format)
            put(unit);
        put(0);

        int count = 0;
        entry.indexes.forEach([&](int) { ++count; });
        put(count);
        entry.indexes.forEach(put);
    }
}

template <const auto& Table>
constexpr auto packed()
{
    constexpr std::size_t kSize = [] {
        std::size_t size = 0;
        writePacked(Table, [&](int) { ++size; });
        return size;
    }();

    std::array<char16_t, kSize> units{};
    std::size_t next = 0;
    writePacked(Table, [&](int unit) { units[next++] = static_cast<char16_t>(unit); });
    return units;
}

} // namespace crux::numfmt
