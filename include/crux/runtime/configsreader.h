#pragma once

/// \file
/// A reader of the suite's UTF-8 INI files.
///
///     [Menu]
///     Title=Recent
///     Item[1]=first
///     Item[2]=second
///
///     crux::KConfigsReader reader(path, "");
///     reader.value("Title", "Menu"); // "Recent"
///     reader.array("Item", "Menu");  // {"first", "second"}

#include <crux/export.h>

#include <QString>
#include <QVariant>

#include <memory>

namespace crux {

/// Reads one file, whole, when it is made, and never writes it. A missing or unreadable file reads
/// as an empty one, and so does a FIFO, a device or a folder in its place: nothing there makes the
/// reader wait.
///
/// One thread at a time may use a reader.
class CRUX_EXPORT KConfigsReader
{
public:
    /// All reads take place inside `group`, unless it is empty.
    KConfigsReader(const QString& file, const QString& group);
    virtual ~KConfigsReader();

    /// The value of `key` in `section`, which may be empty; invalid when it is absent.
    virtual QVariant value(const QString& key, const QString& section);

    /// The values of `key[1]`, `key[2]` and so on, up to the first one that is absent.
    virtual QVariantList array(const QString& key, const QString& section);

protected:
    /// The array `key` of a file that holds each element under `storedName` of its name.
    Q_DECL_HIDDEN QVariantList storedArray(const QString& key, const QString& section,
                                           QString (*storedName)(const QString&)) const;

private:
    Q_DISABLE_COPY_MOVE(KConfigsReader)

    struct File;
    const std::unique_ptr<const File> m_file;
};

} // namespace crux
