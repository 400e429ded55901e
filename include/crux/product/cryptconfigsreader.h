#pragma once

/// \file
/// A reader of INI files whose key names and values are enciphered, as "product.dat" is.
///
/// The stored form of a text is its UTF-8 bytes, padded as in PKCS #7, enciphered with AES-256 in
/// ECB mode under the build's CRUX_CONFIG_KEY, and written in Base64 with "_-." for "+/=". Section
/// names stay plain.

#include <crux/runtime/configsreader.h>

namespace crux {

/// Takes plain names and gives plain values. One thread at a time may use a reader.
class CRUX_EXPORT KCryptConfigsReader : public KConfigsReader
{
public:
    KCryptConfigsReader(const QString& file, const QString& group);
    ~KCryptConfigsReader() override;

    /// A string, or a string list when the entry holds several texts between commas. A text that
    /// cannot be deciphered gives an empty string; only an absent entry gives an invalid value.
    QVariant value(const QString& key, const QString& section) override;

    /// The values of `key[1]`, `key[2]` and so on, up to the first one that is absent.
    QVariantList array(const QString& key, const QString& section) override;
};

} // namespace crux
