#pragma once

#include <string_view>

// The keys chosen when the library was configured; see cmake/BuildKeys.cmake.
namespace crux::buildkeys {

/// 32 characters, which are themselves the AES-256 key of "oem.ini" and "product.dat".
extern const std::string_view kConfigKey;

/// 8 characters: the DES key of the plug-in files.
extern const std::string_view kPluginKey;

/// The RSA key that verifies plug-in lists, as hexadecimal DER. Empty when no list is trusted.
extern const std::string_view kPluginPublicKey;

} // namespace crux::buildkeys
