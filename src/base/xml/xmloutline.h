#pragma once

// What the bounded reading of XML knows about a document before Qt's reader sees it. Qt's reader
// does some of its work inside a single step, where nobody can stop it: it compares every
// attribute of a tag with the others before it reports the tag, and expands every entity a text
// names before it reports the text. So the text is looked over first, by this plain scan.

#include <QHash>
#include <QString>

#include <optional>

namespace crux {

/// Qt's reader compares each attribute of a tag with every one before it, so n attributes cost
/// n(n-1)/2 comparisons, at some 10 ns each. A tag may make this many for each of its own
/// characters, about what reading those characters costs.
constexpr qint64 kAttributeComparisonsPerCharacter = 8;

/// What tags make beyond their own share may add up to this, and to as many again for each
/// character of the whole text: a tag of 8,000 attributes, or a hundred of 500 in a list of
/// plug-ins, but not thousands of tags of a thousand attributes each. So reading attributes
/// costs at most twice their share of the text, and a third of a second besides.
constexpr qint64 kFreeAttributeComparisons = qint64{1} << 25;

/// What the scan found in the text that it was given, which must outlive it.
struct XmlOutline {
    /// The text for the reader: the text given, with each tab, line feed and carriage return in an
    /// attribute value written as a character reference, and without the attribute-list
    /// declarations of its document type. XML would read those characters as spaces; files of
    /// our settings formats hold them as they are, and read them back so. The declarations would
    /// give elements attributes that are not written in them, and our files take only those that
    /// are.
    QString text;
    /// How often the content and the attribute values name each entity beyond the predefined ones.
    QHash<QStringView, qint64> entityUses;
};

/// The outline of `text`, or nothing when its tags make more comparisons of attributes than the
/// bounds above allow, or its document type lets an entity stand for another entity (so that
/// expanding one could cost without bound) or refers to a parameter entity (whose text the scan
/// would not see).
///
/// Malformed text gets some outline; the reader refuses it no later than where it goes wrong.
std::optional<XmlOutline> outlineXml(const QString& text);

/// Whether XML allows `name` for an element or an attribute.
bool isXmlName(QStringView name);

} // namespace crux
