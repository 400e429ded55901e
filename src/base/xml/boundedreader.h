#pragma once

// The one reading of XML from outside, token by token. It decodes the bytes once, looks the text
// over with a plain scan (xmloutline.h), and has Qt's stream reader read that same text within
// bounds that grow with the file:
//
//     BoundedXmlReader reader(bytes);
//     while (reader.readNext()) {
//         if (reader.tokenType() == QXmlStreamReader::StartElement)
//             ...; // reader.name(), reader.attributes()
//     }
//     if (!reader.isComplete())
//         ...; // not well-formed, or it asks for more work than its size can justify
//
// Work grows with the text: a tag of any number of attributes costs what its attributes do.

#include "base/bounds.h"
#include "base/xml/xmloutline.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <optional>

namespace crux {

/// The entities of a document together may add this much text, and four characters more for each
/// character of the document. A comparison of two attributes in their text counts as a character.
constexpr qint64 kFreeEntityText = qint64{1} << 20;
constexpr qint64 kEntityTextPerCharacter = 4;

/// Reads one document. It refuses the document, and stops, where it is not well-formed, gives an
/// element or attribute a name that XML does not allow, nests elements deeper than
/// `kMaxNestingDepth`, or asks for more work than its size can justify: entities that stand for
/// other entities or cost more than the bound above, or a document type that names a parameter
/// entity.
///
/// An element has the attributes written in it: the defaults and fixed values of an attribute-list
/// declaration are never added, and values are never reshaped by the type it declares.
///
/// One thread at a time may use a reader.
class BoundedXmlReader
{
public:
    explicit BoundedXmlReader(const QByteArray& xml);

    /// Moves to the next token: false at the end of the document, or once it is refused.
    bool readNext();

    /// Whether the whole document was read and nothing in it was refused.
    bool isComplete() const;

    QXmlStreamReader::TokenType tokenType() const
    {
        return m_isSplit ? QXmlStreamReader::StartElement : m_reader.tokenType();
    }

    /// The name and every attribute of the current start element.
    ///@{
    QStringView name() const;
    const QXmlStreamAttributes& attributes() const { return m_attributes; }
    ///@}

    /// Qt's reader on the current token, for the text, comments and instructions.
    const QXmlStreamReader& token() const { return m_reader; }

private:
    Q_DISABLE_COPY_MOVE(BoundedXmlReader)

    bool accept();
    bool takeStartElement();
    bool takePieces(int pieces);

    const std::optional<QString> m_text;
    const std::optional<XmlOutline> m_outline;
    QXmlStreamReader m_reader;
    std::size_t m_nextSplitTag = 0;
    int m_depth = 0;
    bool m_isRefused = false;
    // A start tag that came in pieces: the reader has read on past it.
    bool m_isSplit = false;
    QString m_splitName;
    QXmlStreamAttributes m_attributes; ///< of the current start element
};

} // namespace crux
