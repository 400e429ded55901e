#pragma once

// What the bounded reading of XML knows about a document before Qt's reader sees it. Qt's reader
// does some of its work inside a single step, where nobody can stop it: it compares every
// attribute of a tag with the others before it reports the tag, and expands every entity a text
// names before it reports the text. So the text is looked over first, by this plain scan.

#include <QHash>
#include <QString>

#include <optional>

namespace crux {

/// The text of an XML file as XML decodes it: by its byte-order mark, else by the width of its
/// first character, else by the encoding its declaration names, else as UTF-8. Nothing when that
/// encoding is unknown or the bytes are not written in it.
std::optional<QString> decodeXml(const QByteArray& xml);

/// How many comparisons of attributes Qt's reader may make in a document of `length` characters:
/// plenty for one tag with thousands of them, and no more than the reading itself costs besides.
qint64 attributeComparisonBound(qsizetype length);

/// The comparisons a tag with `attributes` attributes costs.
inline qint64 attributeComparisons(qint64 attributes)
{
    return attributes * (attributes - 1) / 2;
}

/// What the scan found in the text that it was given, which must outlive it.
struct XmlOutline {
    /// The text for the reader: the text given, with each tab, line feed and carriage return in an
    /// attribute value written as a character reference. XML would read them as spaces; files of
    /// our settings formats hold them as they are, and read them back so.
    QString text;
    /// How often the content and the attribute values name each entity beyond the predefined ones.
    QHash<QStringView, qint64> entityUses;
};

/// The outline of `text`, or nothing when the tags in it would cost more comparisons than
/// `attributeComparisonBound` allows, or its document type lets an entity stand for another
/// entity (so that expanding one could cost without bound).
///
/// Malformed text gets some outline; the reader refuses it no later than where it goes wrong.
std::optional<XmlOutline> outlineXml(const QString& text);

/// Whether XML allows `name` for an element or an attribute.
bool isXmlName(QStringView name);

} // namespace crux
