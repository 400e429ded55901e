// The input is a document in UTF-8. The parser must agree with a plain state machine for the same
// language.

#include "fuzzing.h"

#include "compat/minixml_p.h"
#include "support/eventrecorder.h"

#include <map>
#include <vector>

namespace {

using namespace crux::minixml;

enum State {
    Error,
    Content,
    AfterLess,
    Instruction,
    BeforeGreater,
    ElementName,
    InTag,
    EndTag,
    EndName,
    AfterEndName,
    AttributeName,
    BeforeEquals,
    BeforeValue,
    Value,
    Text,
    Reference,
};

// Serves one document, as nothing resets the state between calls of eventsOf(). It takes one unit
// per step without looking ahead and records events on the way, so those before an error remain.
class StateMachine
{
public:
    std::u16string eventsOf(const std::u16string& text)
    {
        m_out.StartDocument(nullptr);
        for (const WCHAR* unit = text.c_str(); *unit && m_state != Error; ++unit)
            m_state = step(*unit);
        // A text that ends inside a tag, a reference or character data gets no EndDocument, and
        // pending character data is not reported: "<a>b" ends after the start of a.
        if (m_state == Content)
            m_out.EndDocument(nullptr);
        return m_out.events;
    }

private:
    State step(WCHAR unit)
    {
        const State stayIfBlank = isBlank(unit) ? m_state : Error;
        const bool isInName =
            m_state == ElementName || m_state == EndName || m_state == AttributeName;
        // A unit that cannot continue the name goes on to the switch, which ends the name and
        // judges the same unit as a delimiter.
        if (isInName && isNameCharacter(unit))
            return append(unit, m_state);

        switch (m_state) {
        case Content:
            // Blanks before character data are dropped, but later ones are collected: "> a b <"
            // gives "a b ".
            m_token.clear();
            return isBlank(unit) ? Content : unit == '<' ? AfterLess : collect(unit, Text);
        case AfterLess:
            return unit == '?' ? Instruction : unit == '/' ? EndTag : beginName(unit, ElementName);
        case Instruction:
            return unit == '?' ? BeforeGreater : Instruction;
        case BeforeGreater:
            return unit == '>' ? Content : stayIfBlank;
        case ElementName:
            if (!isBlank(unit) && unit != '/' && unit != '>')
                return Error;
            // Kept apart from m_token, which attributes overwrite, because "<a b='1'/>" still
            // needs the name for its EndElement.
            m_element = m_token;
            m_out.StartElement(nullptr, m_element.c_str(), 0);
            // For a blank, beginName() returns m_state. Were that still ElementName, the
            // attribute's name would be appended to the blank as an element's.
            m_state = InTag;
            [[fallthrough]];
        case InTag:
            if (unit != '/')
                return unit == '>' ? Content : beginName(unit, AttributeName);
            m_out.EndElement(nullptr, m_element.c_str());
            return BeforeGreater;
        case EndTag:
            return beginName(unit, EndName);
        case EndName:
            if (!isBlank(unit) && unit != '>')
                return Error;
            // The name is not compared with that of the open element. At most one blank may follow
            // it, since AfterEndName takes nothing but '>'.
            m_out.EndElement(nullptr, m_token.c_str());
            return unit == '>' ? Content : AfterEndName;
        case AfterEndName:
            return unit == '>' ? Content : Error;
        case AttributeName:
            // The token must be left empty, because the value is collected into it next.
            m_attribute = std::exchange(m_token, {});
            [[fallthrough]];
        case BeforeEquals:
            return unit == '=' ? BeforeValue : isBlank(unit) ? BeforeEquals : Error;
        case BeforeValue:
            // Blanks are stored too, but only a quote leads to Value, which therefore ends at the
            // kind of quote that opened it and takes the other as content.
            m_quote = unit;
            return unit == '"' || unit == '\'' ? Value : stayIfBlank;
        case Value:
            if (unit != m_quote)
                return collect(unit, Value);
            m_out.Attribute(nullptr, m_attribute.c_str(), m_token.c_str(), 0);
            return InTag;
        case Text:
            if (unit != '<')
                return collect(unit, Text);
            m_out.Text(nullptr, m_token.c_str(), 0);
            return AfterLess;
        case Reference:
            if (unit == ';')
                return resolve();
            m_reference += QChar(unit);
            return Reference;
        case Error:
            break;
        }
        return Error;
    }

    State append(WCHAR unit, State next)
    {
        m_token += unit;
        return next;
    }

    // Starts the token afresh. A blank leaves the state as it is, so blanks before a name are
    // skipped, as in "< a".
    State beginName(WCHAR unit, State next)
    {
        m_token = {unit};
        return isNameStart(unit) ? next : isBlank(unit) ? m_state : Error;
    }

    State collect(WCHAR unit, State next)
    {
        // Text and values share the Reference state, so the one to resume is noted before an '&'
        // can lead there.
        m_afterReference = next;
        m_reference.clear();
        return unit == '&' ? Reference : append(unit, next);
    }

    State resolve()
    {
        static const std::map<QString, WCHAR> named = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        if (named.count(m_reference))
            return append(named.at(m_reference), m_afterReference);
        if (!m_reference.startsWith('#'))
            return Error;
        const long code = m_reference.startsWith("#x", Qt::CaseInsensitive)
                              ? m_reference.mid(2).toLong(nullptr, 16)
                              : m_reference.mid(1).toLong();
        // toLong() gives 0 for digits it cannot read, and a negative code or one above 0x10FFFF
        // becomes 0 too. Events are passed C strings, so they show the token only up to that unit.
        if (code < 0x10000 || code > 0x10FFFF)
            return append(code == WCHAR(code) ? code : 0, m_afterReference);
        // A surrogate pair, where 0xD7C0 is 0xD800 less 0x10000 >> 10: 0x1F600 gives 0xD83D and
        // 0xDE00.
        m_token += WCHAR(0xD7C0 + (code >> 10));
        return append(0xDC00 + (code & 0x3FF), m_afterReference);
    }

    crux::test::EventRecorder m_out;
    State m_state = Content;
    State m_afterReference = Error;
    WCHAR m_quote = 0;
    std::u16string m_token;
    std::u16string m_element;
    std::u16string m_attribute;
    QString m_reference;
};

} // namespace

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    const std::u16string text = QString::fromUtf8(input.data(), input.size()).toStdU16String();
    // Exactly as long as the text and without a final zero, so that the sanitizer can catch a
    // parser that reads past the given length.
    const std::vector<WCHAR> unterminated(text.begin(), text.end());
    test::EventRecorder recorder;
    // Malformed text must give S_OK as well; the error shows only in the events, which stop there.
    require(_XMiniXMLParser(unterminated.data(), int(text.size()), &recorder, nullptr, 0) == S_OK,
            "no text fails the parse");
    require(recorder.events == StateMachine().eventsOf(text), "the state machine agrees");
}
