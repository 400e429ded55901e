# The keys that a distributor builds into the library. The defaults are for development only.

set(CRUX_CONFIG_KEY "0123456789ABCDEF0123456789ABCDEF" CACHE STRING
    "The AES key of oem.ini and product.dat: 32 upper-case hexadecimal digits")
set(CRUX_PLUGIN_KEY "crux-dev" CACHE STRING
    "The DES key of the plug-in files: 8 ASCII characters")
set(CRUX_PLUGIN_PUBLIC_KEY "" CACHE STRING
    "The RSA key that verifies plug-in lists, as hexadecimal DER; empty trusts no list")

string(LENGTH "${CRUX_CONFIG_KEY}" length)
if(NOT length EQUAL 32 OR NOT CRUX_CONFIG_KEY MATCHES "^[0-9A-F]+$")
    message(FATAL_ERROR "CRUX_CONFIG_KEY must be exactly 32 upper-case hexadecimal digits.")
endif()
string(LENGTH "${CRUX_PLUGIN_KEY}" length)
if(NOT length EQUAL 8 OR NOT CRUX_PLUGIN_KEY MATCHES "^[ -~]+$")
    message(FATAL_ERROR "CRUX_PLUGIN_KEY must be exactly 8 printable ASCII characters.")
endif()
if(NOT CRUX_PLUGIN_PUBLIC_KEY MATCHES "^(30([0-9A-Fa-f][0-9A-Fa-f])+)?$")
    message(FATAL_ERROR "CRUX_PLUGIN_PUBLIC_KEY must be empty or a DER key in hexadecimal digits.")
endif()

# Compiles the definitions of src/base/buildkeys.h into `target`.
function(crux_target_keys target config_key plugin_key plugin_public_key)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_buildkeys.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/src/base/buildkeys.cpp.in ${source} @ONLY)
    target_sources(${target} PRIVATE ${source})
endfunction()
