#include <crux/compat/minixml.h>

#include "compat/compatfixtures.h"
#include "support/eventrecorder.h"

#include <vector>

namespace crux::test {
namespace {

struct Case {
    QString xml;
    QString events;
};

void expectEvents(std::initializer_list<Case> cases)
{
    for (const auto& [xml, events] : cases) {
        SCOPED_TRACE(xml);
        // Without a terminator, so that the sanitizer sees a read past the end.
        const std::vector<WCHAR> units(xml.utf16(), xml.utf16() + xml.size());
        EventRecorder recorder;
        EXPECT_EQ(_XMiniXMLParser(units.data(), xml.size(), &recorder, nullptr, 0), S_OK);
        EXPECT_EQ(QString::fromStdU16String(recorder.events).trimmed(), events);
    }
}

TEST(MiniXml, TheVirtualTableKeepsItsOrder)
{
    using A = IKMiniSaxAccepter;
    EXPECT_TRUE(fillSlotsInOrder(&A::StartDocument, &A::EndDocument, &A::StartElement,
                                 &A::EndElement, &A::Attribute, &A::Text));
}

TEST(MiniXml, ACompleteDocumentEndsWithEndDocument)
{
    expectEvents({
        {"", "^ $"},
        {"<?xml a='>' ? >\n<a/>", "^ (a a) $"},
        {"< a\tb = '\"<'c=\"'\" d='' / >", "^ (a b=\"< c=' d= a) $"},
        {"<a> \n x y \n<b></ c ></d>", "^ (a 'x y \n' (b c) d) $"},
        {"<中ア-1.x:_ _=''/>", "^ (中ア-1.x:_ _= 中ア-1.x:_) $"},
        {QString("<a/>") + QChar() + "<b/>", "^ (a a) $"},
    });
}

TEST(MiniXml, ReferencesGiveTheCharactersThatTheyName)
{
    expectEvents({
        {"<a b='&lt;&gt;&amp;amp;&quot;&apos;'>&#32;x</a>", "^ (a b=<>&amp;\"' ' x' a) $"},
        {"<a b='&#65;&#xa;&#x4E2d;&#128512;&#x1F600;.'/>", "^ (a b=A\n中😀😀. a) $"},
        {"<a b='x&#z;y' c='x&#x110041;y'/>", "^ (a b=x c=x a) $"},
    });
}

TEST(MiniXml, ASyntaxErrorEndsTheParseQuietly)
{
    expectEvents({
        {"<!-- --><a/>", "^"},
        {"<?a ?b ?><a/>", "^"},
        {"<1/>", "^"},
        {"<aé/>", "^"},
        {"<a", "^"},
        {"<a b=c/>", "^ (a"},
        {"<a b='c", "^ (a"},
        {"<a b='&LT;'/>", "^ (a"},
        {"<a>&amp", "^ (a"},
        {"<a></a  >", "^ (a a)"},
        {"<a/>rest", "^ (a a)"},
    });
}

TEST(MiniXml, AFailingCallbackIsTheLastOne)
{
    for (int call = 1; call <= 8; ++call) {
        EventRecorder recorder;
        recorder.failingCall = call;
        EXPECT_EQ(_XMiniXMLParser(u"<a b=''>t<c/></a>", 17, &recorder, nullptr, 0), E_ABORT);
        EXPECT_EQ(recorder.count, call);
    }
}

TEST(MiniXml, CallbacksGetTheCallersArgumentsAndMayThrow)
{
    struct : EventRecorder {
        HRESULT Text(void* ctx, const WCHAR*, int flag) override
        {
            *static_cast<int*>(ctx) = flag;
            throw std::bad_alloc();
        }
    } thrower;
    int seenFlag = 0;
    EXPECT_EQ(_XMiniXMLParser(u"t<", 2, &thrower, &seenFlag, 7), E_FAIL);
    EXPECT_EQ(seenFlag, 7);
}

} // namespace
} // namespace crux::test
