# The launcher, the installed layout and the Debian package.
# Laid out as Debian lays out a game: the launcher in games/ (on the PATH of
# every ordinary user), the programs in lib/games/vextron, the shipped data
# in share/games/vextron. The launcher finds them relative to itself.
include(GNUInstallDirs)
set(VEXTRON_BIN_DIR games)
set(VEXTRON_LIBEXEC_DIR lib/games/vextron)
set(VEXTRON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/vextron)
set(VEXTRON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vextron)
set(VEXTRON_PACKAGE_CONTACT "VEXTRON developers <vextron@example.org>" CACHE STRING
    "The maintainer named in the Debian package")

target_compile_definitions(vextron PRIVATE VEXTRON_LIBEXEC_DIR="${VEXTRON_LIBEXEC_DIR}"
                           VEXTRON_DATA_DIR="${VEXTRON_DATA_DIR}")

install(TARGETS vextron RUNTIME DESTINATION ${VEXTRON_BIN_DIR})
install(TARGETS VTR VTR1 RUNTIME DESTINATION ${VEXTRON_LIBEXEC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/VEXTRON.DAT DESTINATION ${VEXTRON_DATA_DIR} OPTIONAL)
# The first score files of the package are made fresh, so an installation
# never ships a developer's scores.
install(CODE "
  set(scores \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VEXTRON_DATA_DIR}\")
  file(MAKE_DIRECTORY \"\${scores}\")
  execute_process(COMMAND ${CMAKE_BINARY_DIR}/make_score_files \"\${scores}\")")
foreach(file vextron.desktop)
  if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/${file})
    install(FILES packaging/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  endif()
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/vextron.metainfo.xml)
  install(FILES packaging/vextron.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
# The manual page and the changelog are installed compressed, as Debian's
# policy wants; -n keeps the name and time out, so the bytes are reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(file vextron.6 changelog)
  if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/${file})
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
      COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/${file}
              > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${file})
    list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  endif()
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/vextron.6)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/vextron.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/changelog)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
          DESTINATION ${VEXTRON_DOC_DIR})
endif()
foreach(size 16 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vextron.png)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          OPTIONAL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vextron)
set(CPACK_PACKAGE_CONTACT "${VEXTRON_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player arcade shooter for the four-colour screen")
set(CPACK_PACKAGE_DESCRIPTION "Steer a gun ship along the bottom of the playfield and fire the VEX ray at
targets of seven kinds that fly, bounce, steer and shoot back. Every shot
costs score, energy and heat; six levels, bonus ships, and score files that
keep every level's best. Runs in a window (320 x 200, four colours, square-wave
sound) with keyboard or joystick.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
