/*
 * Decides which languages the program speaks and in what order. The user's setting, or else the
 * system's languages, is narrowed to the installed packs, and each name left is widened to its
 * chain of fallbacks. Two families of results build on that choice: `languages` and those derived
 * from it are kept for good and heed the switch that disables Japanese, while `uiLanguages` and
 * `uiLanguage` can be refreshed, do not ask that switch, and put the OEM pack first if there is
 * one.
 */
#include <crux/runtime/i18n.h>

#include <crux/locale/lcid.h>
#include <crux/locale/names.h>
#include <crux/product/configs.h>
#include <crux/product/info.h>
#include <crux/runtime/configsreader.h>
#include <crux/runtime/dirs.h>
#include <crux/runtime/settings.h>

#include "base/once.h"
#include "runtime/dirs_p.h"
#include "runtime/i18n_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <mutex>

namespace crux::i18n {
namespace {

// Kept once non-empty, until a caller asks for a fresh value.
template <typename T>
class Refreshable
{
public:
    template <typename Compute>
    T get(bool cached, Compute&& compute)
    {
        // The lock is held while `compute` runs, so `compute` must not ask the same object again,
        // or it would wait for itself. The value is returned as a copy, which a later refresh does
        // not touch.
        const std::lock_guard lock(m_mutex);
        if (!cached || m_value.isEmpty())
            m_value = compute();
        return m_value;
    }

private:
    std::mutex m_mutex;
    T m_value;
};

QVariant packValue(const QString& directory, const QString& key)
{
    // Without this test an empty directory would lead to the file `/lang.conf` in the root of the
    // file system.
    if (directory.isEmpty())
        return {};
    return KConfigsReader(dirs::packDescription(directory), {})
        .value(key, QStringLiteral("Language"));
}

bool isDisplayLanguage(const QString& directory)
{
    if (!QFileInfo(dirs::packDescription(directory)).isFile())
        return false;
    const QVariant allowed = packValue(directory, QStringLiteral("CanBeUsedAsDisplayLanguage"));
    // A pack that does not mention the key is allowed; only an entry that reads as false rules it
    // out.
    return !allowed.isValid() || allowed.toBool();
}

QStringList packDirectoriesIn(const QString& base)
{
    const bool linksOnly = dirs::holdsDownloadedPacks(base);
    QStringList directories;
    // A pack's name may begin with a dot.
    const QDir::Filters wanted = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : QDir(base).entryInfoList(wanted, QDir::Unsorted)) {
        // Among downloaded packs only links count, and each is replaced by its target. The
        // language name is therefore the name of the target's folder, not that of the link.
        if (!linksOnly)
            directories << entry.filePath();
        else if (entry.isSymLink())
            directories << entry.symLinkTarget();
    }
    return directories;
}

// More than any pack's chain of fall-backs and cut names needs. With names no longer than a file
// name, a chain then costs little whatever a pack's description says.
constexpr int kMaxChainLength = 32;

// A language is the name of a pack's folder, so a name that leads elsewhere, up or down, is none.
bool canNamePack(const QString& name)
{
    // The limit applies to the encoded name, because NAME_MAX counts bytes and a letter outside
    // ASCII may take several.
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u".."
           && QFile::encodeName(name).size() <= NAME_MAX;
}

QStringList fallbackChain(QString name)
{
    QStringList chain;
    const auto endsChain = [&](const QString& next) {
        // Refusing a name that is already in the chain stops two packs that name each other as
        // fallback from going round in a circle.
        return !canNamePack(next) || chain.contains(next);
    };
    while (!endsChain(name) && chain.size() < kMaxChainLength) {
        chain << name;
        const QString named =
            packValue(dirs::language(name), QStringLiteral("FallBack")).toString().trimmed();
        // A name without '_' stays as it is, and so ends the chain.
        name = endsChain(named) ? name.left(name.lastIndexOf(u'_')) : named;
    }
    return chain;
}

QStringList chosenLanguages()
{
    QString wanted = settings::queryString(QStringLiteral("languages"), {}, false);
    if (wanted.isEmpty())
        wanted = systemUiLanguages().join(u';');

    const QStringList installed = installedLanguages();
    QStringList chosen;
    // The order of the wishes is kept, and names without an installed pack drop out.
    for (const QString& name : wanted.split(u';')) {
        if (installed.contains(name))
            chosen << name;
    }
    if (!chosen.isEmpty())
        return chosen;
    // If no wish can be met, `defautLanguage()` serves, or else the first installed pack. With no
    // packs at all mid() returns an empty list, so the result may be empty.
    return installed.contains(defautLanguage()) ? QStringList{defautLanguage()}
                                                : installed.mid(0, 1);
}

bool isJapaneseDisabled()
{
    // Without language variants: asking for those would ask for the languages being chosen.
    using Reader = KProductConfigsReader;
    return configs::getBool(QStringLiteral("Support/DisableJapanese"),
                            Reader::AllFiles | Reader::ApplicationGroupFirst);
}

QStringList withoutPseudoLanguages(QStringList names)
{
    names.removeAll(oemLangName());
    names.removeAll(defaultLangName());
    return names;
}

} // namespace

QStringList systemUiLanguages()
{
    static Once<QStringList> kept;
    return kept.get([] {
        // LANGUAGE may list several names, as in `de_AT:de`, and wins over LANG. From LANG the
        // codeset is cut, so `de_DE.UTF-8` gives `de_DE`. Only if neither yields a name is the
        // system locale asked.
        QString text = QString::fromLatin1(qgetenv("LANGUAGE"));
        if (text.isEmpty()) {
            text = QString::fromLatin1(qgetenv("LANG"));
            if (const int codeset = text.indexOf(u'.'); codeset > 0)
                text.truncate(codeset);
        }
        const QStringList names = text.split(u':', Qt::SkipEmptyParts);
        return names.isEmpty() ? locale::system().split(u';') : names;
    });
}

QStringList installedLanguages()
{
    static Once<QStringList> kept;
    return kept.get([] {
        QStringList names;
        for (const QString& base : dirs::mui()) {
            for (const QString& directory : packDirectoriesIn(base)) {
                const QString name = QFileInfo(directory).fileName();
                // A name counts once, at the place of the first base that has a usable pack of it.
                // A pack that may not be displayed does not block one of the same name in a later
                // base. Within a base the entries are unsorted, so their order is not to be relied
                // on.
                if (!names.contains(name) && isDisplayLanguage(directory))
                    names << name;
            }
        }
        return names;
    });
}

QStringList getFallbackLangList(const QStringList& languages)
{
    QStringList names;
    for (const QString& language : languages)
        names << fallbackChain(language);
    // The first occurrence stays. `de_AT`, `en_US` and `de_DE`, with no fallbacks named in their
    // packs, give `de_AT`, `de`, `en_US`, `en`, `de_DE`.
    names.removeDuplicates();
    return names;
}

QStringList lookupOrder(const QString& base, const QStringList& languages)
{
    QStringList names = getFallbackLangList(languages);
    // For an empty base the lookup returns a path for the OEM pack even where there is none, hence
    // the test that the folder exists.
    if (QDir(dirs::language(base, oemLangName())).exists())
        names.prepend(oemLangName());
    return names << defaultLangName();
}

QStringList userSettingLanguages()
{
    const QStringList chosen = chosenLanguages();
    // One Japanese entry replaces the whole choice by the chain of `defautLanguage()`; the other
    // chosen languages are not kept.
    if (isJapaneseDisabled() && chosen.contains(QLatin1String("ja_JP"), Qt::CaseInsensitive))
        return getFallbackLangList({defautLanguage()});
    return getFallbackLangList(chosen);
}

QString userSettingLanguage()
{
    return userSettingLanguages().value(0);
}

QStringList languages(LangFormat format, bool)
{
    static Once<QStringList> kept;
    QStringList names = kept.get([] { return userSettingLanguages() << defaultLangName(); });
    if (format & HyphenatedNames) {
        // The changes are made to this call's copy, so the kept list still has its underscores and
        // its closing default entry.
        names.removeAll(defaultLangName());
        names.replaceInStrings(QStringView(u"_"), QStringView(u"-"));
    }
    return names;
}

QStringList userLanguages(bool)
{
    static Once<QStringList> kept;
    return kept.get([] { return withoutPseudoLanguages(languages(StoredNames, true)); });
}

QString language(LangFormat format, bool)
{
    QString name = userLanguages(true).value(0);
    return format & HyphenatedNames ? name.replace(u'_', u'-') : name;
}

unsigned int displayLCID(bool)
{
    return locale::toLCID(language(StoredNames, true), 0);
}

QStringList uiLanguages(bool cached)
{
    static Once<Refreshable<QStringList>> kept;
    // A refresh reads the language setting again, but the list of installed packs is kept, so a
    // pack added meanwhile does not appear.
    return kept.get().get(cached, [] { return lookupOrder({}, chosenLanguages()); });
}

QString uiLanguage(bool cached)
{
    static Once<Refreshable<QString>> kept;
    // `cached` is passed on, so that a refresh also renews the list from which the name is taken.
    // This holds one lock while taking the other, which is sound as long as `uiLanguages` never
    // calls back here.
    return kept.get().get(cached,
                          [&] { return withoutPseudoLanguages(uiLanguages(cached)).value(0); });
}

QString defautLanguage()
{
    return QStringLiteral("en_US");
}

QString oemLangName()
{
    return QStringLiteral("OEM");
}

QString defaultLangName()
{
    return QStringLiteral("default");
}

unsigned int languagePacksBuildNumber()
{
    // A missing value, or one that is not a plain whole number, gives 0.
    return info::setupConfig(QStringLiteral("Version/Version")).toString().toUInt();
}

} // namespace crux::i18n
