#pragma once

#include <crux/compat/minixml.h>

#include <string>

namespace crux::test {

/// Writes down the callbacks of the small XML parser: "^" and "$" for the document, "(name" and
/// "name)" for an element, "name=value" and "'text'", each followed by a blank.
struct EventRecorder : IKMiniSaxAccepter {
    HRESULT StartDocument(void*) override { return record(u"^"); }
    HRESULT EndDocument(void*) override { return record(u"$"); }
    HRESULT StartElement(void*, const WCHAR* name, int) override { return record(u"(", name); }
    HRESULT EndElement(void*, const WCHAR* name) override { return record(name, u")"); }
    HRESULT Text(void*, const WCHAR* text, int) override { return record(u"'", text, u"'"); }

    HRESULT Attribute(void*, const WCHAR* name, const WCHAR* value, int) override
    {
        return record(name, u"=", value);
    }

    template <typename... Texts>
    HRESULT record(Texts... texts)
    {
        (events += ... += texts) += u' ';
        return ++count == failingCall ? E_FAIL : S_FALSE;
    }

    std::u16string events;
    int count = 0;
    int failingCall = 0; ///< counted from 1
};

} // namespace crux::test
