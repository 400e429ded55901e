#pragma once

#include <string>

namespace crux {

/// Whether `signature` is the RSASSA-PKCS1-v1_5 signature, with SHA-256, of the text `digest`.
///
/// `publicKey` is a DER-encoded SubjectPublicKeyInfo, and `signature` is as long as its modulus.
/// Both are in hexadecimal digits of either case; false when one is empty or malformed.
bool Vek_RSAVerifyFile(const std::string& publicKey, const std::string& digest,
                       const std::string& signature);

} // namespace crux
