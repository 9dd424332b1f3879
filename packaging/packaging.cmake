# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# ---- Desktop integration: install rules, Debian package, source formatting -----------------
# See the README, "Desktop integration".
include(GNUInstallDirs)

# The program icon for the hicolor theme, drawn at build time from the same 32 x 32 picture the
# window uses.
set(VERADINE_ICON_SIZES 16 32 64 128 256)
add_executable(veradine_icons packaging/make_icons.cpp)
target_include_directories(veradine_icons PRIVATE src/controls)
target_link_libraries(veradine_icons PRIVATE Qt6::Gui)
set(veradine_icon_files "")
foreach(size IN LISTS VERADINE_ICON_SIZES)
  list(APPEND veradine_icon_files "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/veradine.png")
endforeach()
add_custom_command(OUTPUT ${veradine_icon_files}
  COMMAND veradine_icons "${CMAKE_BINARY_DIR}/icons/hicolor" ${VERADINE_ICON_SIZES}
  DEPENDS veradine_icons src/controls/program_icon.xpm
  COMMENT "Drawing the program icon for the hicolor theme")
add_custom_target(veradine_icon_files ALL DEPENDS ${veradine_icon_files})

install(TARGETS veradine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/veradine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS VERADINE_ICON_SIZES)
  install(FILES "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/veradine.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# cpack -G DEB (from the build directory) builds veradine_<version>_<arch>.deb for Debian 12.
set(CPACK_PACKAGE_NAME veradine)
set(CPACK_PACKAGE_VENDOR "The Veradine Project")
set(CPACK_PACKAGE_CONTACT "The Veradine Project <veradine@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop IPv4 subnet calculator")
set(CPACK_PACKAGE_DESCRIPTION "Type a classful network address and the number of bits to borrow; one window
shows the class, the subnet figures, the mask in binary and dotted decimal,
and a host address split into its network and host portions. A second page
lists the addresses of any chosen subnet.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # libqt6widgets6 and the rest, from the linked libraries
# The design's fonts have metric twins here; without them Qt falls back to DejaVu.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)

# cmake --build <dir> --target format | format-check: clang-format over the sources (scripts/format.sh).
add_custom_target(format
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/format.sh"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" VERBATIM)
add_custom_target(format-check
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/format.sh" --check
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" VERBATIM)
