#pragma once

/// \file
/// A small event parser for XML in UTF-16.
///
///     MyAccepter accepter; // derives from IKMiniSaxAccepter
///     _XMiniXMLParser(text.data(), int(text.size()), &accepter, nullptr, 0);
///
/// It knows elements, attributes, text, the five predefined entities and character references, and
/// skips processing instructions. A character reference is decimal ("&#65;") or hexadecimal
/// ("&#x41;"), and one beyond U+FFFF gives its pair of surrogates; one that names no character
/// gives U+0000. A comment, a document type or a CDATA section is a syntax error.
/// Names are made of ASCII letters, '_', U+30A0 to U+32FF and U+4E00 to U+9FBF, and after the first
/// also of digits, '-', '.' and ':'. End tags are not matched with start tags.
///
/// The text is read once, and only its current tokens are held. Any thread may parse at any time.

#include <crux/compat/types.h>
#include <crux/export.h>

/// Receives what the parser finds. A failure status stops the parse.
///
/// `ctx` and `flag` are those given to the parser. The texts are valid only during the call, and
/// end early at a character reference that names no character.
struct IKMiniSaxAccepter {
    virtual HRESULT StartDocument(void* ctx) = 0;

    /// Called only when the whole text was read without a syntax error.
    virtual HRESULT EndDocument(void* ctx) = 0;

    virtual HRESULT StartElement(void* ctx, const WCHAR* name, int flag) = 0;
    virtual HRESULT EndElement(void* ctx, const WCHAR* name) = 0;

    /// Follows the `StartElement` of its element.
    virtual HRESULT Attribute(void* ctx, const WCHAR* name, const WCHAR* value, int flag) = 0;

    /// What stands before a '<', without its leading blanks; not called when that leaves nothing.
    virtual HRESULT Text(void* ctx, const WCHAR* text, int flag) = 0;

    virtual ~IKMiniSaxAccepter() = default;
};

extern "C" {

/// Parses `length` units of `text`, or those before a NUL. A negative length counts as 0.
///
/// Returns `S_OK` also when it stopped at a syntax error: only `EndDocument` tells that a document
/// was complete. `E_ABORT` when a callback failed; `E_FAIL` without an accepter, when memory ran
/// out or when a callback threw.
CRUX_EXPORT HRESULT _XMiniXMLParser(const WCHAR* text, int length, IKMiniSaxAccepter* accepter,
                                    void* ctx, int flag);

} // extern "C"
