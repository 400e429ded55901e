/*
 * Ties each flavour to a QSettings format whose read and write functions already carry its
 * encoding. The first call that needs the formats registers all three, and later calls return or
 * compare the stored values.
 */
#include "base/ini/inisettings.h"

#include "base/ini/inifunctions.h"

namespace crux::ini {
namespace {

Encoding encodingOf(Flavour flavour)
{
    // Given Latin1, `write` spells U+00E9 as "\xe9"; given Utf8, mostly as two raw bytes.
    return flavour == Flavour::Utf8 ? Encoding::Utf8 : Encoding::Latin1;
}

// QSettings takes plain function pointers, which carry no state, so the flavour is a template
// argument.
template <Flavour flavour>
bool readFlavour(QIODevice& device, QSettings::SettingsMap& map)
{
    return readFile(device, map, encodingOf(flavour));
}

template <Flavour flavour>
bool writeFlavour(QIODevice& device, const QSettings::SettingsMap& map)
{
    return writeFile(device, map, encodingOf(flavour));
}

QSettings::Format registered(const char* extension, QSettings::ReadFunc read,
                             QSettings::WriteFunc write)
{
    return QSettings::registerFormat(QLatin1String(extension), read, write, Qt::CaseSensitive);
}

struct Formats {
    QSettings::Format native;
    QSettings::Format ini;
    QSettings::Format utf8;
};

// Registered together, so that a change asks one guard whether its settings are ours.
const Formats& formats()
{
    // Each registration yields a new format, so it must happen once; a static local also makes
    // concurrent first calls wait.
    static const Formats all{
        registered("conf", readFlavour<Flavour::Native>, writeFlavour<Flavour::Native>),
        registered("ini", readFlavour<Flavour::Ini>, writeFlavour<Flavour::Ini>),
        registered("ini", readFlavour<Flavour::Utf8>, writeFlavour<Flavour::Utf8>),
    };
    return all;
}

} // namespace

QSettings::Format format(Flavour flavour)
{
    const Formats& all = formats();
    switch (flavour) {
    case Flavour::Native:
        return all.native;
    case Flavour::Ini:
        return all.ini;
    case Flavour::Utf8:
        break;
    }
    return all.utf8;
}

QSettings::Format replacing(QSettings::Format format)
{
    // The parameter hides the function `format`, hence the `ini::`.
    if (format == QSettings::NativeFormat)
        return ini::format(Flavour::Native);
    if (format == QSettings::IniFormat)
        return ini::format(Flavour::Ini);
    return format;
}

bool isOurs(QSettings::Format format)
{
    const Formats& all = formats();
    // A failed registration yields InvalidFormat, which would otherwise match here.
    return format != QSettings::InvalidFormat
           && (format == all.native || format == all.ini || format == all.utf8);
}

bool writesUtf8(QSettings::Format format)
{
    return format == formats().utf8;
}

} // namespace crux::ini
