// The input is an INI file. Our reader must read any bytes, in either encoding, and read each
// value that it vouches for exactly as Qt's own INI reader does; where it vouches for every value,
// Qt reads the file too, for comparison.

#include "fuzzing.h"

#include "base/ini/iniformat.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSettings>

#include <cstdio>

namespace {

QSettings::SettingsMap readByQt(const QString& path, bool inUtf8)
{
    QSettings settings(path, QSettings::IniFormat);
    if (inUtf8)
        settings.setIniCodec("UTF-8");
    QSettings::SettingsMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Compared by their stream form, in which a NaN equals itself.
QByteArray streamed(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// Of a damaged streamed value, Qt keeps what it could read before the damage, where we read none.
bool isLike(const QVariant& ours, const QVariant& qts)
{
    if (!ours.isValid())
        return true;
    if (ours.userType() != qts.userType())
        return false;
    if (ours.userType() != QMetaType::QVariantList)
        return streamed(ours) == streamed(qts);
    const QVariantList ourItems = ours.toList();
    const QVariantList qtItems = qts.toList();
    if (ourItems.size() != qtItems.size())
        return false;
    for (int index = 0; index < ourItems.size(); ++index) {
        if (!isLike(ourItems.at(index), qtItems.at(index)))
            return false;
    }
    return true;
}

bool haveSameValues(const QSettings::SettingsMap& ours, const QSettings::SettingsMap& qts)
{
    if (ours.keys() != qts.keys())
        return false;
    for (auto value = ours.begin(); value != ours.end(); ++value) {
        // QSettings::value refuses an empty key, and looks another up without its empty parts.
        const QString& key = value.key();
        if (key.isEmpty() || key.startsWith(u'/') || key.endsWith(u'/') || key.contains("//"))
            continue;
        if (!isLike(*value, qts.value(key)))
            return false;
    }
    return true;
}

// Shows both readings of a finding.
bool areAlike(const QSettings::SettingsMap& ours, const QSettings::SettingsMap& qts)
{
    if (haveSameValues(ours, qts))
        return true;
    QString text;
    QDebug(&text) << "ours:" << ours << "\nQt's:" << qts;
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    return false;
}

} // namespace

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    // A new name each time: Qt keeps what it read of a file while its size and time stay.
    static int count = 0;
    ++count;
    for (const bool inUtf8 : {false, true}) {
        int refusedLines = 0;
        const ini::Content content =
            ini::parse(input, inUtf8 ? ini::Encoding::Utf8 : ini::Encoding::Latin1, &refusedLines);
        if (refusedLines != 0)
            continue; // Qt decodes every line's value, also of a key that a later line sets again
        const QString path =
            test::scratchPath(QStringLiteral("input%1-%2.ini").arg(count).arg(inUtf8));
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(),
                "the input is written");
        file.close();
        require(areAlike(content.values, readByQt(path, inUtf8)), "Qt reads the same settings");
        QFile::remove(path);
    }
}
