/*
 * Finds the copies of a file that exist in the folders of the language packs, in the order of the
 * list of languages. The lookups go through findLanguageFiles, which gives the first copy or all
 * of them, except getAllMuiFilePaths, which searches the installed languages. Resource paths only
 * get a prefix, which Qt resolves through the list that initMuiResource sets, so that must run
 * before such a path is opened.
 */
#include <crux/runtime/i18n.h>

#include <crux/runtime/dirs.h>

#include "base/files/wholefile.h"
#include "runtime/i18n_p.h"

#include <QDir>
#include <QFileInfo>

namespace crux::i18n {
namespace {

constexpr QLatin1String kResourcePrefix("res", 3);

enum class Copies { First, All };

QStringList copiesIn(const QStringList& packs, const QString& base, const QString& path,
                     Copies wanted)
{
    QStringList copies;
    for (const QString& pack : packs) {
        const QString directory = dirs::language(base, pack);
        const QString copy = directory + u'/' + path;
        // Without a directory, "a.txt" would be looked for as "/a.txt", at the root of the file
        // system.
        if (directory.isEmpty() || !QFileInfo::exists(copy))
            continue;
        copies << copy;
        if (wanted == Copies::First)
            break;
    }
    return copies;
}

QStringList findLanguageFiles(const QString& base, const QString& path, const QString& lang,
                              Copies wanted)
{
    if (path.isEmpty())
        return {};
    // ":/a.png" becomes "res:/a.png", whatever `lang` is and without a check that it exists.
    if (path.startsWith(u':'))
        return {kResourcePrefix + path};
    return copiesIn(lang.isEmpty() ? languages(StoredNames, true) : lookupOrder(base, {lang}), base,
                    path, wanted);
}

} // namespace

QString getFilePath(const QString& path, const QString& lang)
{
    return getMuiFile({}, path, lang);
}

QString getLongFilePath(const QString& path, const QString& lang)
{
    return getMuiFile({}, path, lang);
}

QString getMuiFile(const QString& base, const QString& path, const QString& lang)
{
    // A null string when there is no copy.
    return findLanguageFiles(base, path, lang, Copies::First).value(0);
}

QStringList getFilePaths(const QString& path, const QString& lang)
{
    return getMuiFiles({}, path, lang);
}

QStringList getFilePaths(const QString& base, const QString& path, const QString& lang)
{
    return getMuiFiles(base, path, lang);
}

QStringList getMuiFiles(const QString& base, const QString& path, const QString& lang)
{
    return findLanguageFiles(base, path, lang, Copies::All);
}

QStringList getAllMuiFilePaths(const QString& path)
{
    return copiesIn(installedLanguages(), {}, path, Copies::All);
}

bool copyFileTo(const QString& path, const QString& destination)
{
    // The source is read whole first, so a failed read leaves the destination untouched.
    const std::optional<QByteArray> content = readWholeFile(getFilePath(path, {}));
    return content && overwriteFile(destination, *content);
}

bool initMuiResource()
{
    QStringList folders;
    for (const QString& name : languages(StoredNames, true))
        folders << QLatin1String(":/mui/") + name;
    // The bare ":" comes last, so "res:/a.png" falls back to ":/a.png" when no language's folder
    // has it. The call replaces any earlier list for the prefix.
    QDir::setSearchPaths(kResourcePrefix, folders << QStringLiteral(":"));
    return true;
}

} // namespace crux::i18n
