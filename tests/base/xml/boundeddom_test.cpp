#include "base/xml/boundeddom.h"

#include "support/testing.h"

namespace crux {
namespace {

// The root's attribute `name`, or "(refused)" when the document is.
QString rootAttribute(const QByteArray& xml, const QString& name = "desc")
{
    const std::optional<QDomDocument> document = parseBoundedDom(xml);
    return document ? document->documentElement().attribute(name) : "(refused)";
}

// Each byte of `ascii` as a UTF-16 code unit.
QByteArray wide(const QByteArray& ascii, bool bigEndian = false)
{
    QByteArray units;
    for (const char byte : ascii)
        units += bigEndian ? QByteArray(1, '\0') + byte : byte + QByteArray(1, '\0');
    return units;
}

// A tag of `count` attributes named a0, a1, ...
QByteArray crowdedTag(int count, const QByteArray& name = "a")
{
    QByteArray tag = "<" + name;
    for (int number = 0; number < count; ++number)
        tag += " a" + QByteArray::number(number) + "=''";
    return tag + "/>";
}

// Forty entities that each stand for the one before twice: 2^40 expansions of nothing, spelled
// with references or with character references that make them.
QByteArray laughs(const QByteArray& ampersand)
{
    QByteArray xml = "<!DOCTYPE a [<!ENTITY e0 ''>";
    for (int number = 1; number < 40; ++number) {
        const QByteArray before = ampersand + "e" + QByteArray::number(number - 1) + ";";
        xml += "<!ENTITY e" + QByteArray::number(number) + " '" + before + before + "'>";
    }
    return xml;
}

TEST(BoundedDom, DocumentsThatAskForWorkBeyondTheirSizeAreRefused)
{
    constexpr int kDeep = 200'000;
    // An entity of 1,000 characters named 30,000 times; Qt's reader also takes names that XML
    // does not allow.
    const auto swelling = [](const QByteArray& name) {
        return "<!DOCTYPE a [<!ENTITY " + name + " '" + QByteArray(1000, 'x') + "'>]><a>"
               + ("&" + name + ";").repeated(30'000) + "</a>";
    };
    const struct {
        const char* name;
        QByteArray xml;
    } documents[] = {
        {"deep elements", QByteArray("<a>").repeated(kDeep) + QByteArray("</a>").repeated(kDeep)},
        {"a swelling entity", swelling("e")},
        {"a swelling entity of a name XML forbids", swelling("e$")},
        {"doubling entities", laughs("&") + "]><a>&e39;</a>"},
        {"doubling entities in a default", laughs("&") + "<!ATTLIST a x CDATA '&e39;'>]><a/>"},
        {"doubling entities made of characters", laughs("&#38;") + "]><a>&e39;</a>"},
        {"doubling entities made of hexadecimal", laughs("&#x26;") + "]><a>&e39;</a>"},
        {"a parameter entity", "<!DOCTYPE a [<!ENTITY % p \"<!ATTLIST a desc CDATA 'v'>\"> %p;]>"
                               "<a/>"},
        {"a name XML forbids", "<a x\\y=''/>"},
        {"a crowded tag in an entity",
         "<!DOCTYPE a [<!ENTITY e \"" + crowdedTag(30'000) + "\">]><a>&e;</a>"},
    };
    for (const auto& document : documents)
        EXPECT_FALSE(parseBoundedDom(document.xml)) << document.name;
}

TEST(BoundedDom, LargeAndCrowdedButHonestDocumentsAreRead)
{
    const QByteArray equalSigns(2000, '=');
    const QByteArray query = "http://h/?" + QByteArray("p=1&amp;").repeated(1200);
    constexpr int kDeep = 200'000;
    const QByteArray entityEntry = "<key id='k' _v='&e;' _w='" + QByteArray(50, 'w') + "'/>\n";
    const struct {
        const char* name;
        QByteArray xml;
        QString desc;
    } documents[] = {
        {"a query full of equal signs", "<a desc='" + query + "' url='" + equalSigns + "'/>",
         QString(query).replace("&amp;", "&")},
        {"equal signs outside tags",
         "<a desc='d'>" + equalSigns + "<!--" + equalSigns + "--><![CDATA[" + equalSigns + "]]><?i "
             + equalSigns + "?></a>",
         "d"},
        {"a long document type",
         "<!DOCTYPE a [<!-- " + QByteArray(5000, 'x') + " -->]><a desc='d'/>", "d"},
        {"a deep document type",
         "<!DOCTYPE a [<!ELEMENT a " + QByteArray(kDeep, '(') + 'b' + QByteArray(kDeep, ')')
             + ">]><a desc='d'/>",
         "d"},
        {"an entity in a value and far down the text",
         "<!DOCTYPE a [<!ENTITY e 'one &amp; two'>]><a desc='&e;'>" + QByteArray(70'000, ' ')
             + "&e;</a>",
         "one & two"},
        {"an entity of 43 characters named 30,000 times in 2 MB",
         "<!DOCTYPE a [<!ENTITY e '" + QByteArray(43, 'e') + "'>]><a desc='d'>"
             + entityEntry.repeated(30'000) + "</a>",
         "d"},
        {"a tag of 100,000 attributes", crowdedTag(100'000).replace("/>", " desc='d'/>"), "d"},
        {"100 tags of 3,000 attributes",
         "<a desc='d'>" + crowdedTag(3000, "b").repeated(100) + "</a>", "d"},
        {"a million bare elements", "<a desc='d'>" + QByteArray("<b/>").repeated(1 << 20) + "</a>",
         "d"},
    };
    for (const auto& document : documents)
        EXPECT_EQ(rootAttribute(document.xml), document.desc) << document.name;
}

// A crowded tag is read in pieces, which add up to the one element that the file holds, and to
// nothing that it does not.
TEST(BoundedDom, ACrowdedTagIsOneElementWithEveryAttribute)
{
    QByteArray crowded = crowdedTag(1000);
    crowded.replace("a999=''", "a999='&lt;\t&#x263A;'");
    for (const QByteArray& tag : {crowded, crowded.replace("/>", "></a>")}) {
        const std::optional<QDomDocument> document =
            parseBoundedDom("<r>" + tag + "<b x='1'/>text</r>");
        ASSERT_TRUE(document);
        const QDomElement crowdedElement = document->documentElement().firstChildElement();
        EXPECT_EQ(crowdedElement.attributes().count(), 1000);
        EXPECT_EQ(crowdedElement.attribute("a0", "(missing)"), "");
        EXPECT_EQ(crowdedElement.attribute("a999"), QString("<\t") + QChar(0x263A));
        EXPECT_FALSE(crowdedElement.hasChildNodes());
        EXPECT_EQ(crowdedElement.nextSiblingElement().attribute("x"), "1");
        EXPECT_EQ(document->documentElement().text(), "text");
        EXPECT_EQ(document->documentElement().childNodes().count(), 3);
    }

    const QByteArray tag = crowdedTag(1000).chopped(2);
    for (const QByteArray& xml : {
             tag + " a900=''/>",                                // a name repeated in another piece
             tag + " a0=''/>",                                  // and in the first
             QByteArray(tag).replace("' a500", "'a500") + "/>", // no space between attributes
             tag + " / >",                                      // a broken end
             tag,                                               // none at all
             tag + " a=/>",                                     // an attribute without a value
             crowdedTag(1023).chopped(2) + " z='",              // a last value that never ends
             "<r>" + tag + "></s>",                             // the wrong end tag
             "<r></r" + tag.mid(2) + ">",                       // an end tag with attributes
         }) {
        EXPECT_FALSE(parseBoundedDom(xml)) << xml.right(30).constData();
    }
}

// An element has what is written in it, whatever its document type declares.
TEST(BoundedDom, AttributeListsAddNothingAndChangeNothing)
{
    const QByteArray declarations = R"(<!DOCTYPE a [
        <!ATTLIST a desc CDATA "default" mode CDATA #FIXED 'fixed'
                    list NMTOKENS #IMPLIED odd CDATA 'a > b'>
        <!ENTITY e "text">]>)";
    const std::optional<QDomDocument> document =
        parseBoundedDom(declarations + "<a list='  x   y ' url='&e;'/>");
    ASSERT_TRUE(document);
    const QDomNamedNodeMap attributes = document->documentElement().attributes();
    ASSERT_EQ(attributes.count(), 2);
    EXPECT_EQ(attributes.namedItem("list").nodeValue(), "  x   y ");
    EXPECT_EQ(attributes.namedItem("url").nodeValue(), "text");

    // Defaults of 3,000 attributes for each of 100,000 elements cost nothing.
    QByteArray crowdedDefaults = "<!DOCTYPE r [<!ATTLIST a";
    for (int number = 0; number < 3000; ++number)
        crowdedDefaults += " d" + QByteArray::number(number) + " CDATA 'v'";
    crowdedDefaults += ">]><r>" + QByteArray("<a/>").repeated(100'000) + "</r>";
    const std::optional<QDomDocument> crowded = parseBoundedDom(crowdedDefaults);
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->documentElement().firstChildElement().attributes().count(), 0);

    // A declaration that is not one is left for the reader, which refuses it.
    EXPECT_FALSE(parseBoundedDom("<!DOCTYPE a [<!ATTLISTa d CDATA 'v'>]><a/>"));
}

// Decoded once, the text is the same to the check and to the document: it cannot be plain text to
// one and 200,000 nested elements to the other.
TEST(BoundedDom, EachEncodingIsReadOnceAndAlike)
{
    const QByteArray hidden = "<?xml-stylesheet encoding=\"UTF-7\"?><a desc='plain'>"
                              + QByteArray("+ADw-a+AD4-").repeated(200'000) + "</a>";
    EXPECT_EQ(rootAttribute(hidden), "plain");

    const QByteArray declaredUtf7 =
        "<?xml version='1.0' encoding='UTF-7'?>" + hidden.mid(hidden.indexOf("?>") + 2);
    for (const QByteArray& xml :
         {declaredUtf7, QByteArray("<?xml version='1.0' encoding='no-such'?><a/>"),
          QByteArray("<a desc='\xE4'/>"), wide("<a/>").chopped(1)}) {
        EXPECT_FALSE(parseBoundedDom(xml)) << xml.left(40).constData();
    }

    const QByteArray latin1 = "<a desc='\xE4'/>";
    const QByteArray utf8 = "<a desc='\xC3\xA4'/>";
    const QByteArray little = wide("<a desc='") + QByteArray("\xE4\0", 2) + wide("'/>");
    const QByteArray big = wide("<a desc='", true) + QByteArray("\0\xE4", 2) + wide("'/>", true);
    const QByteArray markedLittle =
        "\xFF\xFE" + wide("<?xml version='1.0' encoding='UTF-16'?>") + little;
    for (const QByteArray& xml : {
             utf8,
             "\xEF\xBB\xBF" + utf8,
             "<?xml version='1.0' encoding='ISO-8859-1'?>" + latin1,
             "<?xml version=\"1.0\"\tencoding = \"latin1\"?>" + latin1,
             "<?xml version='1.0' encoding='UTF-8'?>" + utf8,
             little,
             markedLittle,
             markedLittle + 'x',
             big,
             "\xFE\xFF" + big,
             "\xFE\xFF" + big + 'x',
         }) {
        EXPECT_EQ(rootAttribute(xml), "ä") << xml.toHex().left(40).constData();
    }
}

} // namespace
} // namespace crux
