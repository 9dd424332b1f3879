# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# ---- Desktop integration: install rules, Debian package, source formatting -----------------
# See the README, "Desktop integration".
include(GNUInstallDirs)

# The desktop id: the menu entry's file name, the AppStream id and the icon name.
set(VERADINE_APP_ID org.veradine.Veradine)
set(VERADINE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/veradine)

# The program icon for the hicolor theme, drawn at build time from the same 32 x 32 picture the
# window uses; the scalable one is an SVG drawing of the same picture.
set(VERADINE_ICON_SIZES 16 32 64 128 256)
add_executable(veradine_icons packaging/make_icons.cpp)
target_include_directories(veradine_icons PRIVATE src/controls)
target_link_libraries(veradine_icons PRIVATE Qt6::Gui)
set(veradine_icon_files "")
foreach(size IN LISTS VERADINE_ICON_SIZES)
  list(APPEND veradine_icon_files "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${VERADINE_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${veradine_icon_files}
  COMMAND veradine_icons "${CMAKE_BINARY_DIR}/icons/hicolor" ${VERADINE_APP_ID} ${VERADINE_ICON_SIZES}
  DEPENDS veradine_icons src/controls/program_icon.xpm
  COMMENT "Drawing the program icon for the hicolor theme")

# The Debian revision of the package: cpack names the files with it, the changelog's top entry too.
set(VERADINE_DEBIAN_REVISION 1)
# The release's time as a Debian changelog writes it (RFC 5322: the day of the week included, in
# English whatever the locale), from the release date next to project().
execute_process(COMMAND date -u -R -d "${VERADINE_RELEASE_DATE} 12:00:00"
  OUTPUT_VARIABLE VERADINE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The files that name the version are templates: configure_file() writes them into the build tree
# with the version and release date of project() above.
foreach(file veradine.1 veradine-cli.1 changelog ${VERADINE_APP_ID}.metainfo.xml)
  configure_file(packaging/${file} "${CMAKE_BINARY_DIR}/packaging/${file}" @ONLY)
endforeach()

# The manual pages and the Debian changelog are installed compressed, as Debian wants them:
# gzip at its best compression, without a name or a time stamp in the header.
set(veradine_gzipped "")
foreach(pair "veradine.1|veradine.1.gz" "veradine-cli.1|veradine-cli.1.gz" "changelog|changelog.Debian.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/${output}"
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" "${CMAKE_BINARY_DIR}/packaging/${source}"
            "${CMAKE_BINARY_DIR}/packaging/${output}"
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/${source}"
    COMMENT "Compressing ${source}" VERBATIM)
  list(APPEND veradine_gzipped "${CMAKE_BINARY_DIR}/packaging/${output}")
endforeach()
add_custom_target(veradine_data_files ALL DEPENDS ${veradine_icon_files} ${veradine_gzipped})

# A picture of any X11 window, with Qt alone: scripts/screenshot.sh takes the picture of the
# program's main window with it. Not installed.
add_executable(grab_window packaging/grab_window.cpp)
target_link_libraries(grab_window PRIVATE Qt6::Gui)

# Two packages from one cpack run, each from its own install component: "gui" (veradine, the
# window) and "cli" (veradine-cli, the command line, with no GUI library). cmake --install installs both.
install(TARGETS veradine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT gui)
# The print module, loaded by the program when printing is first asked for (src/print).
install(TARGETS veradine_print LIBRARY DESTINATION ${VERADINE_PRINT_MODULE_INSTALL_DIR} COMPONENT gui)
install(FILES "${VERADINE_HELP_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/veradine COMPONENT gui)
install(FILES packaging/${VERADINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT gui)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${VERADINE_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT gui)
foreach(size IN LISTS VERADINE_ICON_SIZES)
  install(FILES "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${VERADINE_APP_ID}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT gui)
endforeach()
install(FILES packaging/${VERADINE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT gui)
install(FILES "${CMAKE_BINARY_DIR}/packaging/veradine.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT gui)
install(FILES packaging/copyright "${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz"
        DESTINATION ${VERADINE_DOC_DIR} COMPONENT gui)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME veradine
        COMPONENT gui)

# The command line: the program, its manual page, its bash completion (where bash-completion
# looks it up by the command's name), and the package's own copyright, changelog and override.
install(TARGETS veradine-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(FILES "${CMAKE_BINARY_DIR}/packaging/veradine-cli.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT cli)
install(FILES packaging/veradine-cli.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME veradine-cli COMPONENT cli)
install(FILES packaging/copyright "${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veradine-cli COMPONENT cli)
install(FILES packaging/lintian-overrides-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME veradine-cli COMPONENT cli)

# cpack -G DEB (from the build directory) builds veradine_<version>-<release>_<arch>.deb and
# veradine-cli_<version>-<release>_<arch>.deb.
set(CPACK_PACKAGE_NAME veradine)
set(CPACK_PACKAGE_VENDOR "The Veradine Project")
set(CPACK_PACKAGE_CONTACT "The Veradine Project <veradine@example.invalid>")
# Each package's description: the summary on its first line, then the long description, which
# CPack indents as dpkg wants. (CPACK_PACKAGE_DESCRIPTION_SUMMARY stays at CPack's default: CPack
# would put any other value before both packages' descriptions.)
set(CPACK_DEBIAN_GUI_DESCRIPTION "desktop IPv4 and IPv6 subnet calculator
Type a classful network address and the number of bits to borrow for
subnets; one window shows the class, the subnet figures, the mask in binary
and dotted decimal, and a host address split into its network and host
portions. A second page lists the addresses of any chosen subnet.

Further pages show every figure of any IPv4 or IPv6 prefix, plan subnets
by length, count or host numbers (VLSM) with CSV and JSON export, and set
subnetting problems with their answers checked and the working shown.

Everything can be done from the keyboard, and every control has a name for
screen readers.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VERADINE_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # libqt6widgets6 and the rest, from the linked libraries
set(CPACK_DEBIAN_PACKAGE_SOURCE veradine) # both packages come from one source; the changelog names it
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL gui cli)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME veradine)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME veradine-cli)
# The X11 platform plug-in is only recommended by Qt's GUI library; without it the window
# cannot open.
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The design's fonts have metric twins here; without them Qt falls back to DejaVu.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "fonts-liberation")
# The command line depends on libc alone (from its linked libraries: the C++ runtime is linked in).
set(CPACK_DEBIAN_CLI_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLI_DESCRIPTION "IPv4 and IPv6 subnet calculator for scripts and servers
Veradine's command line: for each IPv4 or IPv6 prefix the network, masks,
broadcast address, first and last usable host, address and host counts and
the address type from the IANA special-purpose registries; equal splits,
variable-length subnet plans, address ranges to prefixes, summaries and
reverse-DNS zones. Output as aligned text, JSON or CSV; inputs from the
arguments or one per line from standard input.
.
It needs no display and no graphical library.")
# Files 0644, programs and directories 0755, control files as dpkg makes them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

# cmake --build <dir> --target format | format-check: clang-format over the sources (scripts/format.sh).
add_custom_target(format
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/format.sh"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" VERBATIM)
add_custom_target(format-check
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/format.sh" --check
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" VERBATIM)
