#pragma once

#include <crux/locale/localeobject.h>

#include <cstddef>

namespace crux::locale {

/// The place of `category` in an array with an entry for each.
constexpr std::size_t indexOf(KLocaleCategory category)
{
    return static_cast<std::size_t>(category);
}

/// Hosts may pass any number as a category.
constexpr bool isKnown(KLocaleCategory category)
{
    return indexOf(category) < kCategoryCount;
}

} // namespace crux::locale
