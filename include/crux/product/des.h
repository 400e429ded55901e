#pragma once

/// \file
/// The cipher of the plug-in files: single DES in ECB mode, with a padding rule of its own.
///
///     QByteArray data = "<plugins/>";
///     crux::KDES().encrypt("some key", data); // 16 bytes
///     crux::KDES().decrypt("some key", data); // "<plugins/>" again
///
/// The DES key is the first 8 bytes of the key's UTF-8 form. DES is here because a file format
/// needs it, and keeps no secret from anyone who tries.

#include <crux/export.h>

#include <QByteArray>
#include <QString>

namespace crux {

/// Has no state, so any threads may use it at once on different arrays.
class CRUX_EXPORT KDES
{
public:
    /// Fills `data` up to whole blocks with 1 to 8 complements of its last byte, and enciphers it.
    ///
    /// False, with `data` unchanged, when it is empty or `key` has fewer than 8 characters.
    bool encrypt(const QString& key, QByteArray& data);

    /// Deciphers `data` and cuts its padding off.
    ///
    /// False, with `data` unchanged, when it is empty or not whole blocks or `key` has fewer than 8
    /// characters. Also false when the padding is wrong; `data` then holds all deciphered bytes.
    bool decrypt(const QString& key, QByteArray& data);
};

} // namespace crux
