# Installing Vantrel, Orvik and the command-line tools as one package.
#
# All programs go into one bin folder, where Vantrel finds Orvik; Orvik's
# definition goes to share/orvik, which an installed Orvik searches after the
# current folder and its own. `cpack -G DEB` in the build folder makes the
# Debian package; scripts/package-check.sh builds and tries it (with lintian).
#
# The documentation folder is named after the package, as Debian wants it, not
# after the project (GNUInstallDirs keeps a value set before it).
set(CMAKE_INSTALL_DOCDIR share/doc/ixen-tools)
include(GNUInstallDirs)

set(ixen_installed_programs)
foreach(program vantrel orvik vantrel-cli ixen-sim)
  if(TARGET ${program})
    list(APPEND ixen_installed_programs ${program})
  endif()
endforeach()
install(TARGETS ${ixen_installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${ixen_installed_programs})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
    endforeach()
  endif()")

if(TARGET orvik)
  install(FILES ${PROJECT_SOURCE_DIR}/orvik/profile.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/orvik)
endif()

# Desktop entries, icons, AppStream metadata for the two window programs, and
# the profile's file type (.psd), which Vantrel opens.
set(ixen_icon_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET vantrel)
  install(FILES ${PROJECT_SOURCE_DIR}/vantrel/app/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/vantrel/app/vantrel.svg DESTINATION ${ixen_icon_folder})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/vantrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME org.ixen_tools.vantrel.metainfo.xml)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/ixen-tools.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()
if(TARGET orvik AND IXEN_GUI)
  # The menu's entry starts the wizard on a new profile; the hidden one is the
  # file managers' "Open With Orvik" for a profile (-f needs a file, so one
  # entry cannot do both).
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/orvik.desktop ${CMAKE_CURRENT_LIST_DIR}/orvik-open.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/orvik/wizard/orvik.svg DESTINATION ${ixen_icon_folder})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/orvik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME org.ixen_tools.orvik.metainfo.xml)
endif()

# The manual and the manual pages; the manual registered with doc-base.
add_subdirectory(${PROJECT_SOURCE_DIR}/docs ${PROJECT_BINARY_DIR}/docs)
if(IXEN_GUI)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
          RENAME ixen-tools-vantrel)
endif()

# What Debian wants beside every package's files: the copyright and a
# changelog compressed without a time stamp.
set(ixen_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${ixen_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${ixen_changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${ixen_changelog})
install(FILES ${ixen_changelog} ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The polling service (README: Watching a fleet): the unit template, its user and its metrics folder.
if(TARGET vantrel-cli)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/systemd/ixen-poll@.service DESTINATION lib/systemd/system)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/systemd/ixen-sysusers.conf DESTINATION lib/sysusers.d RENAME ixen-tools.conf)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/systemd/ixen-tmpfiles.conf DESTINATION lib/tmpfiles.d RENAME ixen-tools.conf)
endif()

set(CPACK_PACKAGE_NAME ixen-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ixen-tools")
set(CPACK_PACKAGE_CONTACT "ixen-tools maintainers <maintainers@ixen-tools.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description: lines of at most 80 characters, blank lines between
# paragraphs.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IXEN charger board utility (Vantrel) and profile wizard (Orvik)")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ixen-tools.org/")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Help's manuals, Web Based Help and the About box open files and addresses with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# In the build tree too, Orvik and its definition sit beside Vantrel, so that
# Tools > Orvik and File > New work from build/vantrel/app/vantrel. A copy, not a
# link: Orvik writes working.psd in the folder of its own program file, which
# must be Vantrel's.
if(TARGET vantrel AND TARGET orvik)
  get_target_property(ixen_vantrel_folder vantrel BINARY_DIR)
  configure_file(${PROJECT_SOURCE_DIR}/orvik/profile.xml ${ixen_vantrel_folder}/profile.xml COPYONLY)
  add_custom_command(OUTPUT ${ixen_vantrel_folder}/orvik
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvik> ${ixen_vantrel_folder}/orvik
    DEPENDS orvik
    COMMENT "Copying orvik beside vantrel")
  add_custom_target(orvik_beside_vantrel ALL DEPENDS ${ixen_vantrel_folder}/orvik)
  add_dependencies(vantrel orvik_beside_vantrel)
endif()
