#pragma once

// What the bounded reading of XML knows about a document before Qt's reader sees it. Qt's reader
// does some of its work inside a single step, where nobody can stop it: it compares every
// attribute of a tag with the others before it reports the tag, and expands every entity a text
// names before it reports the text. So the text is looked over first, by this plain scan.

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace crux {

/// Qt's reader compares each attribute of a tag with every one before it, so n attributes would
/// cost n(n-1)/2 comparisons. So the text that it reads never has more than this many in one tag:
/// a tag with more goes on in pieces of its own (see `SplitTag`), whose attributes the bounded
/// reader gives back to the tag, and whose names it compares through a hash.
constexpr int kAttributesPerPiece = 64;

/// The name of each piece after the first. The bounded reader knows a piece by its place, and
/// checks its name.
constexpr char16_t kPieceName = u'_';

/// A start tag of the text that the reader reads in pieces: `<a x="1" y="2" z="3">` stands there,
/// for pieces of two attributes, as `<a x="1" y="2"><_ z="3"/>`, and `<a x="1" y="2" z="3"/>` as
/// `<a x="1" y="2"><_ z="3"/></a>`. Each piece after the first is an empty element of its own.
struct SplitTag {
    /// Where the first piece ends in the reader's text, just past its '>'.
    qsizetype firstPieceEnd;
    /// How many pieces follow it.
    int morePieces;
};

/// What the scan found in the text that it was given, which must outlive it.
struct XmlOutline {
    /// The text for the reader: the text given, with each tab, line feed and carriage return in an
    /// attribute value written as a character reference, without the attribute-list declarations
    /// of its document type, and with crowded tags in pieces. XML would read those characters as
    /// spaces; files of our settings formats hold them as they are, and read them back so. The
    /// declarations would give elements attributes that are not written in them, and our files take
    /// only those that are.
    QString text;
    /// How often the content and the attribute values name each entity beyond the predefined ones.
    QHash<QStringView, qint64> entityUses;
    /// The tags of the reader's text that go on in pieces, in the order of the text.
    std::vector<SplitTag> splitTags;
};

/// The outline of `text`, or nothing when its document type lets an entity stand for another
/// entity (so that expanding one could cost without bound) or refers to a parameter entity (whose
/// text the scan would not see).
///
/// Malformed text gets some outline; the reader refuses it no later than where it goes wrong.
std::optional<XmlOutline> outlineXml(const QString& text);

/// Whether XML allows `name` for an element or an attribute.
bool isXmlName(QStringView name);

} // namespace crux
