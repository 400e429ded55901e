#include <crux/product/des.h>

#include "base/ecb.h"

#include <cryptopp/des.h>

#include <algorithm>

namespace crux {
namespace {

using CryptoPP::DES;

constexpr int kBlockSize = DES::BLOCKSIZE;
constexpr int kKeyLength = DES::KEYLENGTH;

std::string keyBytes(const QString& key)
{
    return key.toStdString().substr(0, kKeyLength);
}

char complement(char byte)
{
    return static_cast<char>(~byte);
}

// No byte is its own complement, so the run of padding ends exactly where the plain data does.
bool removePadding(QByteArray& data)
{
    const char padding = data.back();
    const auto last =
        std::find_if(data.crbegin(), data.crend(), [&](char byte) { return byte != padding; });
    if (last == data.crend() || *last != complement(padding))
        return false;
    data.truncate(static_cast<int>(data.crend() - last));
    return true;
}

} // namespace

bool KDES::encrypt(const QString& key, QByteArray& data)
{
    if (key.size() < kKeyLength || data.isEmpty())
        return false;
    data.append(kBlockSize - data.size() % kBlockSize, complement(data.back()));
    processBlocks<DES::Encryption>(keyBytes(key), data);
    return true;
}

bool KDES::decrypt(const QString& key, QByteArray& data)
{
    if (key.size() < kKeyLength || data.isEmpty() || data.size() % kBlockSize != 0)
        return false;
    processBlocks<DES::Decryption>(keyBytes(key), data);
    return removePadding(data);
}

} // namespace crux
