#pragma once

// The bytes of an INI file, read and written exactly as Qt's own INI format reads and writes them,
// so that a peer that uses plain QSettings sees the same settings in the same file. Only the
// streamed values differ: each goes through readBoundedVariant, and one that it refuses, or that
// reads as no value (a type that only its own program registers, a stream cut short), reads as an
// invalid value whose bytes are kept to be written back as they were. So does a list that holds
// such a value. Only "@Invalid()" itself is no value that has bytes to keep.
//
//     ini::Content content = ini::parse(bytes, ini::Encoding::Latin1);
//     content.values.insert(QStringLiteral("View/zoom"), 120);
//     const QByteArray file = ini::write(content, ini::Encoding::Latin1);

#include <QByteArray>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace crux::ini {

/// How the text of values is encoded. In Latin-1 each byte is a character and a writer escapes
/// every character beyond ASCII; in UTF-8 it writes them as they are, which Qt does once its
/// settings have the codec "UTF-8". A file that starts with UTF-8's byte-order mark is read in
/// UTF-8 whatever is asked, and is then written in UTF-8 too.
enum class Encoding { Latin1, Utf8 };

/// What one file holds.
struct Content {
    /// Keys as `QSettings` names them ("Section/name"). A value that cannot be vouched for, or
    /// reads as no value, is an invalid `QVariant`, and its bytes are in `verbatim`.
    QSettings::SettingsMap values;
    /// The bytes after the '=' of the line of each value that reads as invalid but is not
    /// "@Invalid()", written back as they are.
    QHash<QString, QByteArray> verbatim;
    /// The file starts with a byte-order mark.
    bool isUtf8 = false;
};

/// The settings of the INI file `bytes`. Every file reads: a line that is no setting is skipped,
/// and a value that cannot be vouched for costs that value alone. `refusedLines`, when given, is
/// set to how many lines held a value that could not be vouched for or read as no value, lines of
/// a key that a later line sets again included: a peer's reader decodes each of them.
Content parse(const QByteArray& bytes, Encoding encoding, int* refusedLines = nullptr);

/// What `parse(bytes, encoding).values.value(key)` gives, read from only the sections that can
/// hold `key`, as Qt reads a section only when it is asked for a key of it.
QVariant valueOf(const QByteArray& bytes, Encoding encoding, const QString& key);

/// The file that Qt's INI format writes for `content.values`, sections sorted by name and keys by
/// name within each, in `encoding` (UTF-8 as well when `content.isUtf8`). A key that has bytes in
/// `content.verbatim` gets those bytes as its value. The keys of an empty section name ("/name")
/// are written in [General], and where such a key and one without the '/' share a name, only the
/// latter is, as Qt does.
QByteArray write(const Content& content, Encoding encoding);

/// What a line holds besides the name and the value: the '=' between them and the line end.
constexpr qint64 kLineOverhead = 2;

/// The bytes that `write` spends on one setting: the line of the value under `name` within its
/// section, or that of `verbatim` when it is not null, and the header of a section. A line is the
/// name's bytes, the value's and kLineOverhead.
///@{
qint64 lineSize(QStringView name, const QVariant& value, const QByteArray& verbatim,
                Encoding encoding);
qint64 nameSize(QStringView name);
qint64 valueSize(const QVariant& value, Encoding encoding);
qint64 headerSize(const QString& section);
///@}

/// The bytes of `value` when they are alike in either encoding and quick to count: a text, or a
/// list of texts, of printable ASCII characters that need no escape. Else -1.
int plainValueSize(const QVariant& value);

/// The most bytes that `write` spends on the value of a text of `units` code units, in either
/// encoding: a unit takes at most a number escape of six bytes, and the text at most the quotes
/// and the form that marks a text holding a null character, "@String(" and ")".
constexpr qint64 maxTextSize(qint64 units)
{
    return 6 * units + 11;
}

/// Where `write` puts `key`: the text before its first '/', or an empty one for [General]; and
/// the name that it has there, the rest.
///@{
QString sectionOf(const QString& key);
QStringView nameOf(const QString& key);
///@}

} // namespace crux::ini
