// Reads every key of an INI file that the INI benchmarks wrote, through the library ("Ours") or
// through plain QSettings with Qt's own INI format ("Qt"), so that the peak memory of each is the
// figure of a process of its own: inireading Ours|Qt FILE KEYS KEYS_PER_SECTION

#include <crux/runtime/configsreader.h>

#include <QCoreApplication>
#include <QSettings>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    const bool isOurs = arguments.at(1) == QLatin1String("Ours");
    const QString& path = arguments.at(2);
    const int keys = arguments.at(3).toInt();
    const int perSection = arguments.at(4).toInt();
    crux::KConfigsReader ours(isOurs ? path : QString(), {});
    QSettings qt(isOurs ? QString() : path, QSettings::IniFormat);
    qt.setIniCodec("UTF-8");
    int found = 0;
    for (int key = 0; key < keys; ++key) {
        const QString section = QStringLiteral("Section%1").arg(key / perSection);
        const QString name = QStringLiteral("key%1").arg(key % perSection);
        const QVariant value = isOurs ? ours.value(name, section) : qt.value(section + u'/' + name);
        found += value.isValid();
    }
    return found == keys ? 0 : 1;
}
