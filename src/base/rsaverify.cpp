#include "base/rsaverify.h"

#include "base/cryptopp.h"

#include <QByteArray>

#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

namespace crux {
namespace {

using Verifier = CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Verifier;

// Empty unless `text` is nothing but pairs of digits. Qt alone would skip whatever else it finds.
std::string decodeHex(const std::string& text)
{
    const QByteArray digits = QByteArray::fromStdString(text).toLower();
    const QByteArray bytes = QByteArray::fromHex(digits);
    return bytes.toHex() == digits ? bytes.toStdString() : std::string();
}

const CryptoPP::byte* bytesOf(const std::string& text)
{
    return reinterpret_cast<const CryptoPP::byte*>(text.data());
}

// Throws when the key cannot be decoded or is too short for the scheme.
bool verify(const std::string& key, const std::string& message, const std::string& signature)
{
    CryptoPP::StringStore der(key);
    Verifier verifier;
    verifier.AccessKey().BERDecode(der);
    if (der.AnyRetrievable() || !verifier.GetKey().Validate(CryptoPP::NullRNG(), 0))
        return false;

    // Crypto++ would take any number that leaves the right remainder.
    const CryptoPP::Integer number(bytesOf(signature), signature.size());
    if (signature.size() != verifier.SignatureLength() || number >= verifier.GetKey().GetModulus())
        return false;
    return verifier.VerifyMessage(bytesOf(message), message.size(), bytesOf(signature),
                                  signature.size());
}

} // namespace

bool Vek_RSAVerifyFile(const std::string& publicKey, const std::string& digest,
                       const std::string& signature)
{
    prepareCryptoPP();
    try {
        return verify(decodeHex(publicKey), digest, decodeHex(signature));
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

} // namespace crux
