#pragma once

// Qt's INI reader turns a value written as "@Variant(...)" into a QVariant with its recursive
// stream reader, and one written as "@DateTime(...)" too, as soon as any key of the value's group
// is read. So an INI file passes this check before Qt reads it: the check splits the file into
// lines and values, and undoes quotes and escapes, exactly as Qt will, and hands the very bytes
// that Qt would decode to readBoundedVariant.
//
//     if (!iniValuesAreBounded(content))
//         ...; // Qt must not read the file

#include <QByteArray>

namespace crux {

/// Whether every value of the INI file `content` that Qt would decode from its stream form passes
/// readBoundedVariant. A value that Qt would only fail to decode passes. Each value is taken both
/// as Qt reads it by default and as it reads it in UTF-8, since a byte-order mark in any file of
/// the same settings, or the caller's choice, makes Qt read values in UTF-8.
///
/// Most files cost a scan or two of their bytes: one with no backslash is read line by line only
/// when it holds "@Variant(" or "@DateTime(", or a quote mark and an "@".
bool iniValuesAreBounded(const QByteArray& content);

} // namespace crux
