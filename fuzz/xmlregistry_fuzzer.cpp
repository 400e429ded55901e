// The input is a file of the tree registry, and also the raw units of names and of a text.

#include "fuzzing.h"

#include "compat/registry/xmlformat.h"

#include <algorithm>

namespace crux::fuzz {
namespace {

// Compares values and subkeys in order, at every depth. The names of the two keys passed in are
// not compared, only those below them. A differing count makes std::equal false.
bool haveSameContent(const KRegKey& left, const KRegKey& right)
{
    const auto isSameValue = [](const auto& one, const auto& other) {
        return one->name == other->name && one->data == other->data;
    };
    const auto isSameKey = [](const auto& one, const auto& other) {
        return one->name == other->name && haveSameContent(*one, *other);
    };
    return std::equal(left.values.begin(), left.values.end(), right.values.begin(),
                      right.values.end(), isSameValue)
           && std::equal(left.children.begin(), left.children.end(), right.children.begin(),
                         right.children.end(), isSameKey);
}

} // namespace

void fuzzOne(const QByteArray& input)
{
    KRegKey root;
    require(SUCCEEDED(xmlformat::read(input.toStdString(), root)), "any file opens");

    // An odd last byte is dropped: 5 bytes give 2 units.
    std::u16string units(input.size() / 2, 0);
    std::copy_n(input.data(), 2 * units.size(), reinterpret_cast<char*>(units.data()));
    // Taken through c_str(), the text ends at the first zero unit.
    const std::u16string_view text = units.c_str();
    const std::u16string_view name = text.substr(0, 2);
    // Added to whatever was read from the same input, so both go through one write. A name that
    // the format cannot hold is replaced by the empty one.
    root.addChild(text).addValue(xmlformat::canHoldValueName(name) ? name : u"", text);

    const std::u16string file = xmlformat::write(root);
    KRegKey again;
    // The length is given in bytes, because UTF-16 text contains zero bytes that would end a C
    // string.
    require(xmlformat::read({reinterpret_cast<const char*>(file.data()), 2 * file.size()}, again)
                == S_OK,
            "a written file is whole");
    require(haveSameContent(root, again), "a written file reads back unchanged");
}

} // namespace crux::fuzz
