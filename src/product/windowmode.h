#pragma once

// How the user's window mode is stored. The configuration tool writes it, and the components read
// it.

#include <QString>

#include <optional>

namespace crux {

/// The first two are also the ids of the window-mode dialog's radio buttons.
enum ComponentMode { AllInOneMode, MultiModuleMode, ClassicMode };

namespace windowmode {

/// The key of the mode in the user's settings.
QString settingKey();

QString storedValue(ComponentMode mode);

/// The mode whose `storedValue` is exactly `text`.
std::optional<ComponentMode> parse(const QString& text);

/// The mode of a user who has not chosen one that we know.
ComponentMode productsDefault();

/// The key of a component's layout file in the user's settings, and that file's classic form.
///@{
QString layoutKey(const QString& component);
QString classicLayout(const QString& component);
///@}

} // namespace windowmode
} // namespace crux
