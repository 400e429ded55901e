/*
 * Keeps one installed KTranslator for each language that has a directory, and each of them answers
 * from an ordered list of translators loaded from ".qm" files. setup() builds the set once;
 * installTranslation() and uninstallTranslation() then add and remove the files of further
 * directories without installing anything new in the application. The directory string is the key
 * that ties a removal to its addition, so both calls need the same spelling. reset() takes
 * everything down, after which setup() can run again.
 */
#include <crux/runtime/translators.h>

#include <crux/runtime/dirs.h>
#include <crux/runtime/i18n.h>

#include "base/once.h"
#include "runtime/translationfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>

namespace crux {
namespace {

// The QPointer turns null when the host destroys its cache object, and loadSubTranslator() then
// reads the files itself.
QObject* hostsFileCache()
{
    static Once<QPointer<QObject>> kept;
    return kept.get([] {
        const QCoreApplication* application = QCoreApplication::instance();
        return application ? application->property("__KCacheFileManager__").value<QObject*>()
                           : nullptr;
    });
}

QByteArray hostsCopy(QObject* cache, const QString& path)
{
    // Qt cannot bring a return value back from a queued call, so the cache must live in the
    // calling thread. When the call fails, `content` stays empty.
    QByteArray content;
    QMetaObject::invokeMethod(cache, "getFileContent", Q_RETURN_ARG(QByteArray, content),
                              Q_ARG(QString, path));
    // The host may have handed us a mere view of memory that it will free.
    return {content.constData(), content.size()};
}

std::unique_ptr<QTranslator> loadSubTranslator(const QString& path)
{
    // With a host cache, its bytes are the only source: a failure there neither falls back to the
    // disk nor logs the warning below.
    if (QObject* cache = hostsFileCache())
        return loadTranslation(hostsCopy(cache, path));
    bool readable = false;
    std::unique_ptr<QTranslator> translator = loadTranslationFile(path, &readable);
    // Only an unreadable file is logged here; one that was read but refused just gives null.
    if (!readable)
        qWarning().noquote() << "KTranslator: Can not load qm file! path:" << path;
    return translator;
}

// "default" appears twice when a fallback chain reaches it. A second translator for it would take
// the files of an add-on twice, and keep one set after they are uninstalled.
QStringList distinctLanguages()
{
    QStringList languages = i18n::languages(i18n::StoredNames, true);
    languages.removeDuplicates();
    return languages;
}

// "a" in "/x" gives "/x/a.qm", and so does "a.qm". The comparison heeds case: "a.QM" becomes
// "/x/a.QM.qm".
QString translationPath(const QString& directory, const QString& fileName)
{
    const QLatin1String suffix(".qm");
    const QString path = directory + u'/' + fileName;
    return fileName.endsWith(suffix) ? path : path + suffix;
}

} // namespace

KTranslator::KTranslator(QObject* parent) : QTranslator(parent) {}

KTranslator::~KTranslator() = default;

QString KTranslator::translate(const char* context, const char* sourceText,
                               const char* disambiguation, int n) const
{
    // The first answer that is not null wins, even an empty one. The null at the end lets the
    // application go on to its next installed translator.
    for (const QTranslator* translator : m_translators) {
        QString text = translator->translate(context, sourceText, disambiguation, n);
        if (!text.isNull())
            return text;
    }
    return {};
}

QString KTranslator::translate(const QString& text) const
{
    return translate(nullptr, text.toUtf8().constData());
}

bool KTranslator::isEmpty() const
{
    // True for an empty list too, so a KTranslator without any files counts as empty.
    return std::all_of(m_translators.cbegin(), m_translators.cend(),
                       [](const QTranslator* translator) { return translator->isEmpty(); });
}

// The parent owns the translator from here on. One added directly is in no directory's record, so
// removeTrans() does not find it.
void KTranslator::appendSubTrans(QTranslator* translator)
{
    translator->setParent(this);
    m_translators.append(translator);
}

void KTranslator::prependSubTrans(QTranslator* translator)
{
    translator->setParent(this);
    m_translators.prepend(translator);
}

void KTranslator::appendTrans(const QString& directory, const QStringList& fileNames)
{
    QList<QTranslator*> loaded;
    for (const QString& fileName : fileNames) {
        std::unique_ptr<QTranslator> translator =
            loadSubTranslator(translationPath(directory, fileName));
        // One file that fails does not keep the others from loading.
        if (!translator)
            continue;
        loaded.append(translator.get());
        appendSubTrans(translator.release());
    }
    if (!loaded.isEmpty())
        m_translatorsByDirectory.insert(directory, loaded);
}

void KTranslator::removeTrans(const QString& directory)
{
    // take() also drops the record, so a second call for the same directory finds an empty list
    // and does nothing. Each translator leaves the lookup list before it is deleted, or
    // translate() would follow a dangling pointer.
    for (QTranslator* translator : m_translatorsByDirectory.take(directory)) {
        m_translators.removeOne(translator);
        delete translator;
    }
}

KAppTranslators::KAppTranslators(QObject* parent) : QObject(parent) {}

KAppTranslators::~KAppTranslators()
{
    reset();
}

bool KAppTranslators::setup(const QStringList& fileNames)
{
    // Until reset(), a later call ignores its `fileNames`.
    if (m_installed)
        return true;
    QStringList languages = distinctLanguages();
    // The application asks the translator that was installed last first.
    std::reverse(languages.begin(), languages.end());
    // For the languages de, en, default, this installs default, en, de, and de is asked first.
    for (const QString& language : std::as_const(languages)) {
        const QString directory = dirs::language(language);
        if (directory.isEmpty())
            continue;
        auto* translator = new KTranslator(this);
        // The files go in before the installation, because Qt sends LanguageChange at that point
        // only for a translator that is not empty.
        translator->appendTrans(directory, fileNames);
        QCoreApplication::installTranslator(translator);
        m_translators.insert(language, translator);
    }
    m_installed = true;
    return true;
}

bool KAppTranslators::isInstalled()
{
    return m_installed;
}

KTranslator* KAppTranslators::tranlator(const QString& language) const
{
    return m_translators.value(language);
}

// The language is added with no separator, so `directory` has to end in one: "/x/" and "de" give
// "/x/de". Languages for which setup() made no translator are passed over.
void KAppTranslators::installTranslation(const QString& directory, const QStringList& fileNames)
{
    if (directory.isEmpty() || directory == u'/' || directory == u'\\')
        return;
    for (const QString& language : distinctLanguages()) {
        if (KTranslator* translator = tranlator(language))
            translator->appendTrans(directory + language, fileNames);
    }
}

void KAppTranslators::uninstallTranslation(const QString& directory)
{
    // Goes by the translators that exist, not by the languages chosen now, so files added under an
    // earlier choice are found too.
    for (auto entry = m_translators.cbegin(); entry != m_translators.cend(); ++entry)
        entry.value()->removeTrans(directory + entry.key());
}

void KAppTranslators::reset()
{
    // The map is emptied first, so a handler of the LanguageChange that a removal sends cannot
    // look up a translator about to be deleted.
    for (KTranslator* translator : std::exchange(m_translators, {})) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_installed = false;
}

} // namespace crux
