# The language, warning and instrumentation settings of everything that this project compiles.

option(CRUX_WARNINGS_ARE_ERRORS "Treat compiler warnings as errors" OFF)
set(CRUX_SANITIZERS "" CACHE STRING "The argument of -fsanitize=, or empty for none")

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra $<$<BOOL:${CRUX_WARNINGS_ARE_ERRORS}>:-Werror>)
add_compile_definitions(QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x050F00)

if(CRUX_SANITIZERS)
    add_compile_options(-fsanitize=${CRUX_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${CRUX_SANITIZERS})
endif()
