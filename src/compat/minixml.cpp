/*
 * Parses a small subset of XML in one forward pass and reports what it finds to an accepter,
 * callback by callback. `Parser` moves a single pointer through the text and collects names and
 * values in three reused tokens, so the strings handed to a callback hold only until it returns.
 * There is no stack of open elements: end tags are reported by the name they carry. Any problem is
 * thrown as `Stop` and becomes the result of `_XMiniXMLParser`.
 */
#include <crux/compat/minixml.h>

#include "compat/minixml_p.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace crux::minixml {
namespace {

// Thrown to end the parse with this result.
struct Stop {
    HRESULT result;
};

// Malformed text ends the parse quietly with S_OK. The accepter keeps what it was told so far, and
// can tell the difference only by the missing `EndDocument`.
[[noreturn]] void stopAtSyntaxError()
{
    throw Stop{S_OK};
}

void stopIfFailed(HRESULT callbackStatus)
{
    // Whatever the failure of the callback was, the caller sees E_ABORT.
    if (FAILED(callbackStatus))
        throw Stop{E_ABORT};
}

// A name, value or text on its way to a callback. Unlike a string's, its operations are inlined.
class Token
{
public:
    // Keeps the memory, so that later names and values seldom allocate.
    void clear() { m_size = 0; }

    void append(std::u16string_view units)
    {
        // Equality grows as well, because the terminating NUL needs a unit: three units into an
        // empty token make room for seven.
        if (m_size + units.size() >= m_units.size())
            m_units.resize(2 * (m_size + units.size()) + 1);
        m_size += units.copy(m_units.data() + m_size, units.size());
        m_units[m_size] = 0;
    }

    void append(WCHAR unit) { append({&unit, 1}); }

    // Valid once something, if only the empty text, has been appended.
    const WCHAR* text() const { return m_units.data(); }

private:
    std::vector<WCHAR> m_units;
    std::size_t m_size = 0;
};

// The character that "65" or "x41" names, or NUL.
uint codePointOf(QStringView number)
{
    const bool isHexadecimal = number.startsWith(u'x', Qt::CaseInsensitive);
    const long code = number.mid(isHexadecimal).toString().toLong(nullptr, isHexadecimal ? 16 : 10);
    // Text that is no number converts to 0, and so ends up as NUL like a number beyond Unicode.
    return code > 0 && code <= QChar::LastValidCodePoint ? static_cast<uint>(code) : 0;
}

void appendReferenced(Token& token, std::u16string_view reference)
{
    for (const Entity& entity : kEntities) {
        if (reference == entity.name)
            return token.append(entity.character);
    }
    // Only the five predefined names and numbers are known. Any other entity is a syntax error.
    if (reference.empty() || reference.front() != u'#')
        stopAtSyntaxError();

    const uint code = codePointOf(QStringView(reference.data(), reference.size()).mid(1));
    // Characters above U+FFFF take two units: 128512 becomes D83D DE00.
    if (!QChar::requiresSurrogates(code))
        return token.append(static_cast<WCHAR>(code));
    token.append(QChar::highSurrogate(code));
    token.append(QChar::lowSurrogate(code));
}

// Each read function starts after the markup that announced its construct.
class Parser
{
public:
    Parser(std::u16string_view text, IKMiniSaxAccepter& accepter, void* context, int flag)
        : m_next(text.data()), m_end(text.data() + text.size()), m_accepter(accepter),
          m_context(context), m_flag(flag)
    {}

    void readDocument()
    {
        stopIfFailed(m_accepter.StartDocument(m_context));
        // Blanks in front of text are dropped here, and blanks between tags are never reported. A
        // NUL in the text ends the document like its real end.
        for (skipBlanks(); peek() != 0; skipBlanks()) {
            if (!skip(u'<')) {
                // Consumes the `<` as well, so `readMarkup` starts behind it on both ways. Text
                // that no tag follows is a syntax error and goes unreported.
                readValueUntil(u'<');
                stopIfFailed(m_accepter.Text(m_context, m_value.text(), m_flag));
            }
            readMarkup();
        }
        stopIfFailed(m_accepter.EndDocument(m_context));
    }

private:
    // Comments, CDATA sections and document types begin with `!`, which cannot start a name, so
    // they end the parse in `readStartTag`.
    void readMarkup()
    {
        skipBlanks();
        if (skip(u'?'))
            skipInstruction();
        else if (skip(u'/'))
            readEndTag();
        else
            readStartTag();
        expect(u'>');
    }

    void skipInstruction()
    {
        // The first question mark ends the instruction, and only blanks may stand between it and
        // the `>`.
        takeWhile([](WCHAR unit) { return unit != u'?' && unit != 0; });
        expect(u'?');
        skipBlanks();
    }

    void readStartTag()
    {
        readName(m_element);
        if (peek() != u'>' && peek() != u'/' && !isBlank(peek()))
            stopAtSyntaxError();
        // Reported before the attributes are read, so a fault in one of them comes after the
        // element is known.
        stopIfFailed(m_accepter.StartElement(m_context, m_element.text(), m_flag));
        for (skipBlanks(); isNameStart(peek()); skipBlanks())
            readAttribute();
        if (skip(u'/')) {
            // `m_element` still holds the name, as attributes use the other two tokens. An empty
            // element is thus reported like a start and an end tag.
            stopIfFailed(m_accepter.EndElement(m_context, m_element.text()));
            skipBlanks();
        }
    }

    void readEndTag()
    {
        skipBlanks();
        readName(m_element);
        // One blank may follow the name, as in `</a >`.
        if (isBlank(peek()))
            ++m_next;
        else if (peek() != u'>')
            stopAtSyntaxError();
        stopIfFailed(m_accepter.EndElement(m_context, m_element.text()));
    }

    void readAttribute()
    {
        readName(m_attribute);
        skipBlanks();
        expect(u'=');
        skipBlanks();
        // With no quote at all, the double quote is expected and stops the parse.
        const WCHAR quote = peek() == u'\'' ? u'\'' : u'"';
        expect(quote);
        readValueUntil(quote);
        stopIfFailed(m_accepter.Attribute(m_context, m_attribute.text(), m_value.text(), m_flag));
    }

    void readName(Token& name)
    {
        if (!isNameStart(peek()))
            stopAtSyntaxError();
        name.clear();
        name.append(takeWhile([](WCHAR unit) { return isNameCharacter(unit); }));
    }

    void readValueUntil(WCHAR end)
    {
        const auto isPlain = [end](WCHAR unit) { return unit != end && unit != u'&' && unit != 0; };
        m_value.clear();
        // Appended even when empty, since `text()` needs one append to be valid.
        m_value.append(takeWhile(isPlain));
        // Plain runs and references alternate: `a&amp;b` is appended as `a`, `&` and `b`.
        while (skip(u'&')) {
            appendReferenced(m_value, takeWhile([](WCHAR unit) { return unit != u';' && unit; }));
            expect(u';');
            m_value.append(takeWhile(isPlain));
        }
        expect(end);
    }

    // The end of the text looks like a NUL, which nothing ever consumes.
    WCHAR peek() const { return m_next != m_end ? *m_next : 0; }

    // Must not be asked for NUL, which would match at the end and step past it.
    bool skip(WCHAR unit)
    {
        const bool isNext = peek() == unit;
        if (isNext)
            ++m_next;
        return isNext;
    }

    void expect(WCHAR unit)
    {
        if (!skip(unit))
            stopAtSyntaxError();
    }

    void skipBlanks()
    {
        takeWhile([](WCHAR unit) { return isBlank(unit); });
    }

    template <typename Predicate>
    std::u16string_view takeWhile(Predicate holds)
    {
        const WCHAR* const start = m_next;
        const WCHAR* next = start;
        while (next != m_end && holds(*next))
            ++next;
        m_next = next;
        return {start, static_cast<std::size_t>(next - start)};
    }

    // Moves forward only, and never beyond `m_end`.
    const WCHAR* m_next;
    const WCHAR* const m_end;
    IKMiniSaxAccepter& m_accepter;
    void* const m_context;
    const int m_flag;
    Token m_element;
    Token m_attribute;
    Token m_value;
};

} // namespace
} // namespace crux::minixml

using namespace crux::minixml;

HRESULT _XMiniXMLParser(const WCHAR* text, int length, IKMiniSaxAccepter* accepter, void* ctx,
                        int flag)
try {
    if (!accepter)
        return E_FAIL;
    // Null text or a length below one is an empty document, which still gets `StartDocument` and
    // `EndDocument`.
    const std::size_t size = text && length > 0 ? static_cast<std::size_t>(length) : 0;
    Parser({text, size}, *accepter, ctx, flag).readDocument();
    return S_OK;
} catch (const Stop& stop) {
    return stop.result;
} catch (...) {
    // Exhausted memory and exceptions from the accepter end here, so none reaches the caller.
    return E_FAIL;
}
