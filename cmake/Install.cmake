# What `cmake --install` puts where (GNUInstallDirs: bin/, share/...), the man
# pages made from the programs' --help, and the Debian package CPack builds
# from the same rules (scripts/package.sh).

# The man pages: help2man runs each program's --help and --version (through
# man-help.sh, which marks the further usage lines).
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(program graphics-lab lab-render)
    if(program STREQUAL "graphics-lab")
      set(summary "a desktop computer-graphics laboratory")
    else()
      set(summary "render scene files without a window, check, merge, compare and grade them")
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      # A sanitizer build's programs print their help too; leaks at exit are the tests' business.
      COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 LAB_MAN_PROGRAM=$<TARGET_FILE:${program}>
              ${HELP2MAN} --no-info --section=1 "--name=${summary}"
              --include=${CMAKE_CURRENT_LIST_DIR}/man-see-also.h2m --output=${page}
              ${CMAKE_CURRENT_LIST_DIR}/man-help.sh
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/man-help.sh ${CMAKE_CURRENT_LIST_DIR}/man-see-also.h2m
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  add_custom_target(lab-man ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no man pages (scripts/setup.sh installs it)")
endif()

install(TARGETS graphics-lab lab-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sample data, without the desktop files (below) and what a run from
# build/ writes into it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${LAB_INSTALL_DATADIR}
        PATTERN desktop EXCLUDE PATTERN .keep EXCLUDE PATTERN screenshot.bmp EXCLUDE PATTERN render.png EXCLUDE)
# Named after the programs, not the project's identifier (CMAKE_INSTALL_DOCDIR's default).
set(LAB_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/graphics-lab)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${LAB_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${LAB_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/graphics-lab.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/graphics-lab.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/graphics-lab.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# The Debian package: its Depends come from the libraries the programs link
# (dpkg-shlibdeps), so apt brings the toolkit, GL, GLU, EGL, PNG and JPEG
# runtime packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME graphics-lab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "computer-graphics laboratory for students, with a batch renderer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "computer-graphics laboratory for students, with a batch renderer\n graphics-lab is a desktop program whose exercises cover painting, tessellated\n shapes, ray intersection, cameras, scene files and rendering (scanline, ray\n and path tracing). lab-render renders the same scene files without a window\n and checks, merges, compares and grades the results.")
set(CPACK_PACKAGE_CONTACT "graphics-lab developers <graphics-lab@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db")
include(CPack)
