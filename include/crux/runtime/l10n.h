#pragma once

/// \file
/// Values that differ by language but are not translations. They stand in the group "L10N" of a
/// language pack's "l10n/<application>.cfg" and, for all applications, "l10n/common.cfg".
///
///     crux::l10n::getString("DEFAULT_PAPER", ""); // "A4"
///
/// An empty `lang` means the process's languages; see `i18n::getFilePaths`. Answers are kept until
/// `crux::clear`. All functions are thread-safe.

#include <crux/export.h>

#include <QString>
#include <QVariant>

namespace crux::l10n {

/// The application's value of `key`, else the common one, as it is or converted. An absent key
/// gives an invalid value, an empty string or 0.
///@{
CRUX_EXPORT QVariant getValue(const QString& key, const QString& lang);
CRUX_EXPORT QString getString(const QString& key, const QString& lang);
CRUX_EXPORT int getInt(const QString& key, const QString& lang);
CRUX_EXPORT unsigned int getUInt(const QString& key, const QString& lang);
///@}

/// Whether one of the value's words, which '|' separates, is "true" or "on" in any case.
CRUX_EXPORT bool getBool(const QString& key, const QString& lang);

/// The application's array `key[1]`, `key[2]`, ..., else the common one, else an empty list.
CRUX_EXPORT QVariantList getArray(const QString& key, const QString& lang);

/// `text` with each character replaced as "config/hotkeylettermap.cfg" of the process's languages
/// says. Characters that it does not list stay.
CRUX_EXPORT QString translateHotKey(const QString& text);

/// A shortcut such as "Ctrl+B" with `translateHotKey` applied to its single characters.
CRUX_EXPORT QString translateShortcut(const QString& shortcut);

} // namespace crux::l10n
