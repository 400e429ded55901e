#pragma once

#include <QString>

namespace crux::locale {

/// Whether `name` calls for the sort dictionary.
bool isChineseLocaleName(const QString& name);

/// Loads the sort dictionary, unless it is loaded already or cannot be read.
void loadCustomizeDict();

} // namespace crux::locale
