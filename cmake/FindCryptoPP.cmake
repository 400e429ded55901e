# Finds Crypto++ as the target CryptoPP::CryptoPP: static, unless CRUX_SHARED_CRYPTOPP is set.

if(CRUX_SHARED_CRYPTOPP)
    set(kind SHARED)
else()
    set(kind STATIC)
endif()
set(suffix ${CMAKE_${kind}_LIBRARY_SUFFIX})

find_path(CryptoPP_INCLUDE_DIR cryptopp/cryptlib.h)
find_library(CryptoPP_${kind}_LIBRARY NAMES libcryptopp${suffix} libcrypto++${suffix})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CryptoPP
    REQUIRED_VARS CryptoPP_${kind}_LIBRARY CryptoPP_INCLUDE_DIR)

if(CryptoPP_FOUND AND NOT TARGET CryptoPP::CryptoPP)
    add_library(CryptoPP::CryptoPP ${kind} IMPORTED)
    set_target_properties(CryptoPP::CryptoPP PROPERTIES
        IMPORTED_LOCATION ${CryptoPP_${kind}_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${CryptoPP_INCLUDE_DIR})
endif()
