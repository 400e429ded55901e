#pragma once

/// \file
/// Qt translations (".qm" files) from the language packs.
///
///     crux::KAppTranslators translators(&app);
///     translators.setup({"writer", "common"});
///     translators.installTranslation(addOnDir + "/mui/", {"addon"});
///
/// If the application object's property "__KCacheFileManager__" holds a `QObject` when the first
/// file is loaded, files are read through its invokable `QByteArray getFileContent(QString)` for as
/// long as it lives. Both classes belong to the application's thread.

#include <crux/export.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTranslator>

namespace crux {

/// A translator that asks a list of others, which it owns.
class CRUX_EXPORT KTranslator : public QTranslator
{
public:
    explicit KTranslator(QObject* parent = nullptr);
    ~KTranslator() override;

    /// The first answer in the list that is not null, or a null string.
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;

    /// The translation of `text` without a context, or a null string.
    QString translate(const QString& text) const;

    /// Whether every translator in the list is empty.
    bool isEmpty() const override;

    /// Takes `translator` over, and puts it last or first.
    ///@{
    void appendSubTrans(QTranslator* translator);
    void prependSubTrans(QTranslator* translator);
    ///@}

    /// Appends the files of `directory`; ".qm" is added to a name that lacks it. A file that cannot
    /// be opened is skipped with the warning "KTranslator: Can not load qm file! path: " followed
    /// by its path as it is, unquoted; one that cannot be loaded is skipped without, as is one
    /// whose tables point outside it.
    void appendTrans(const QString& directory, const QStringList& fileNames);

    /// Removes what the last successful `appendTrans` of exactly this `directory` appended.
    void removeTrans(const QString& directory);

private:
    QList<QTranslator*> m_translators;
    QMap<QString, QList<QTranslator*>> m_translatorsByDirectory;
};

/// One installed `KTranslator` for each of `i18n::languages` that has a pack.
class CRUX_EXPORT KAppTranslators : public QObject
{
public:
    explicit KAppTranslators(QObject* parent = nullptr);
    ~KAppTranslators() override;

    /// Loads `fileNames` from each pack and installs the translators, so that the preferred
    /// language answers first. Does nothing when they are installed already. Always true.
    bool setup(const QStringList& fileNames);

    /// Whether `setup` has run since construction or `reset`.
    bool isInstalled();

    /// The translator of `language`, or null.
    KTranslator* tranlator(const QString& language) const;

    /// Adds `fileNames` from `directory` + language to each translator; so `directory` ends with a
    /// separator. An empty directory, "/" and "\" are ignored.
    void installTranslation(const QString& directory, const QStringList& fileNames);

    /// Removes what `installTranslation` added for `directory`.
    void uninstallTranslation(const QString& directory);

    /// Removes the translators from the application and deletes them, as the destructor does.
    void reset();

private:
    QMap<QString, KTranslator*> m_translators;
    bool m_installed = false;
};

} // namespace crux
