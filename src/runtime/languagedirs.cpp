// The directories that depend on the product configuration or on the UI language.

#include <crux/runtime/dirs.h>

#include <crux/product/configs.h>
#include <crux/product/info.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/settings.h>

#include "base/lockedmap.h"
#include "base/once.h"
#include "base/suite.h"
#include "runtime/dirs_p.h"

#include <QDir>
#include <QFileInfo>

namespace crux::dirs {
namespace {

QString installedPacks()
{
    return exeDir() + QLatin1String("/mui");
}

QString downloadedPacks(const QString& version)
{
    return rudezoData() + QLatin1String("/mui/") + version;
}

// Moves the packs downloaded for the recorded version to the folder of the present one, so that
// they need not be fetched again. Nothing happens when no version is recorded or the recorded one
// is already `version`.
void carryDownloadedPacksOverTo(const QString& version)
{
    const QString key = QStringLiteral("6.0/Common/onlineLanguage/version");
    IniSettings userSettings = suite::settings();
    const QString recorded = userSettings.value(key).toString();
    if (recorded.isEmpty() || recorded == version)
        return;

    QDir().rename(downloadedPacks(recorded), downloadedPacks(version));
    // The test looks for the folder and not at the result of the rename, so it also passes when
    // another process has moved the folder first. If the folder is missing, the old version stays
    // recorded and a later run can try again.
    if (QFileInfo::exists(downloadedPacks(version))) {
        writeSetting(userSettings, key, version);
        // The suite's other modules look for it here.
        settings::setValue(QSettings::UserScope, key, QStringLiteral("version"), version);
    }
}

// Where `base` would keep the pack of `lang`; empty when its link is not one.
QString candidateIn(const QString& base, const QString& lang)
{
    QString directory = base + u'/' + lang;
    // Among downloaded packs, `de_DE.lnk` leads to the real folder. A link whose target is gone
    // does not count as existing, and then the plain folder `de_DE` is the candidate.
    const QFileInfo link(directory + QLatin1String(".lnk"));
    return holdsDownloadedPacks(base) && link.exists() ? link.symLinkTarget() : directory;
}

QString findPack(const QString& lang)
{
    // The order of `mui()` decides: the first base with a description file for the language wins,
    // so a downloaded pack hides an installed one of the same name.
    for (const QString& base : mui()) {
        QString candidate = candidateIn(base, lang);
        if (!candidate.isEmpty() && QFileInfo(packDescription(candidate)).isFile())
            return candidate;
    }
    // These two names get a path even if nothing is there, so callers must test whether it exists.
    // Any other name without a pack gives an empty string.
    if (lang == i18n::oemLangName() || lang == QLatin1String("oem"))
        return exeDir() + QLatin1String("/oem");
    if (lang == i18n::defaultLangName())
        return installedPacks() + u'/' + lang;
    return {};
}

} // namespace

bool holdsDownloadedPacks(const QString& base)
{
    return base.startsWith(onlineLanguageMui(), Qt::CaseInsensitive);
}

QString packDescription(const QString& directory)
{
    return directory + QLatin1String("/lang.conf");
}

QStringList mui()
{
    static Once<QStringList> kept;
    return kept.get([] {
        QStringList bases;
        if (configs::getBool(QStringLiteral("Support/OnlineLanguagePackages"),
                             KProductConfigsReader::AllFiles)) {
            if (const QDir users(rudezoHomeDir() + QLatin1String("/mui")); users.exists())
                bases << users.absolutePath();
            if (QDir(onlineLanguageMui()).exists())
                bases << onlineLanguageMui();
        }
        // The installed packs come last and are listed whatever the configuration says, so the
        // list is never empty.
        return bases << installedPacks();
    });
}

QString onlineLanguageMui()
{
    static Once<QString> kept;
    return kept.get([] {
        QString path = downloadedPacks(info::version());
        // Packs are carried over only if this version has no folder yet, since a folder in use
        // must not be replaced. The path is returned even if it still does not exist, which is why
        // `mui()` tests it again.
        if (!QDir(path).exists())
            carryDownloadedPacksOverTo(info::version());
        return path;
    });
}

QString language(const QString& lang)
{
    static Once<KLockedMap<QString, QString>> kept;
    return kept.get().keep(lang, [&] { return findPack(lang); });
}

QString language(const QString& base, const QString& lang)
{
    // With a base given there is no search and no test: the path is only put together and cleaned.
    return base.isEmpty() ? language(lang) : QDir::cleanPath(base + u'/' + lang);
}

QString templates()
{
    static Once<QString> kept;
    // The kept path contains the application or product name and the language, so the identity has
    // to be set before the first call.
    return kept.get([] { return created(templates(i18n::language(i18n::StoredNames, true))); });
}

QString launchName()
{
    return configs::getString(QStringLiteral("Product/LauncherName"),
                              KProductConfigsReader::AllFiles);
}

QString launchExePath()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] { return besideExecutable(launchName()); });
}

} // namespace crux::dirs
