#pragma once

#include "base/cryptopp.h"

#include <QByteArray>

#include <cryptopp/config.h>

#include <string_view>

namespace crux {

/// Runs one direction of a Crypto++ block cipher over `blocks`, each block on its own (ECB mode).
/// `key` must have a length that the cipher takes, and `blocks` must hold whole blocks.
template <typename Direction>
void processBlocks(std::string_view key, QByteArray& blocks)
{
    prepareCryptoPP();
    const Direction cipher(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size());
    for (int offset = 0; offset < blocks.size(); offset += Direction::BLOCKSIZE)
        cipher.ProcessBlock(reinterpret_cast<CryptoPP::byte*>(blocks.data() + offset));
}

} // namespace crux
