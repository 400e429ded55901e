# What `cmake --install` gives: the library, its headers, a CMake package and a pkg-config file.

include(CMakePackageConfigHelpers)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/crux)
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS crux EXPORT cruxTargets)
install(DIRECTORY include/crux TYPE INCLUDE)
install(EXPORT cruxTargets NAMESPACE crux:: DESTINATION ${package_dir})

write_basic_package_version_file(cruxConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/cruxConfig.cmake ${PROJECT_BINARY_DIR}/cruxConfigVersion.cmake
    DESTINATION ${package_dir})

# Relative to the .pc file itself, so that the prefix may be chosen at install time.
file(RELATIVE_PATH includedir_from_pc
    ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/crux.pc.in crux.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/crux.pc DESTINATION ${pkgconfig_dir})
