#pragma once

#include <crux/compat/types.h>

#include <string_view>

// The parser's classes of characters and its entities, which a writer must know too.
namespace crux::minixml {

constexpr bool isBlank(WCHAR unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

constexpr bool isNameStart(WCHAR unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || unit == u'_'
           || (unit >= 0x30A0 && unit <= 0x32FF) || (unit >= 0x4E00 && unit <= 0x9FBF);
}

constexpr bool isNameCharacter(WCHAR unit)
{
    return isNameStart(unit) || (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'.'
           || unit == u':';
}

/// A character that markup gives a meaning, and the name of the entity that stands for it.
struct Entity {
    WCHAR character;
    std::u16string_view name;
};

constexpr Entity kEntities[] = {
    {u'<', u"lt"}, {u'>', u"gt"}, {u'&', u"amp"}, {u'"', u"quot"}, {u'\'', u"apos"},
};

} // namespace crux::minixml
