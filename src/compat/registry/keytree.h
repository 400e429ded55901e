#pragma once

#include <crux/compat/types.h>

#include <memory>
#include <string_view>
#include <vector>

namespace crux {

struct KRegValue {
    mbx::lw_wstring name;
    mbx::lw_wstring data;
};

/// A key of the tree registry. Keys and values never move, because callers point into them. Names
/// need not be unique: a file may repeat one.
struct KRegKey {
    KRegKey& addChild(std::u16string_view childName)
    {
        KRegKey& child = *children.emplace_back(std::make_unique<KRegKey>());
        child.name = childName;
        child.parent = this;
        child.depth = depth + 1;
        return child;
    }

    void addValue(std::u16string_view valueName, std::u16string_view data)
    {
        values.push_back(std::make_unique<KRegValue>(
            KRegValue{mbx::lw_wstring(valueName), mbx::lw_wstring(data)}));
    }

    mbx::lw_wstring name;
    KRegKey* parent = nullptr;
    int depth = 0;
    std::vector<std::unique_ptr<KRegKey>> children;
    std::vector<std::unique_ptr<KRegValue>> values;
};

} // namespace crux
