# The launcher, the installed layout and the Debian package.
include(GNUInstallDirs)
set(VEXTRON_LIBEXEC_DIR ${CMAKE_INSTALL_LIBDIR}/vextron)
set(VEXTRON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vextron)

configure_file(${CMAKE_SOURCE_DIR}/packaging/vextron.sh.in ${CMAKE_BINARY_DIR}/vextron
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(PROGRAMS ${CMAKE_BINARY_DIR}/vextron DESTINATION ${CMAKE_INSTALL_BINDIR})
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
if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/vextron.6)
  install(FILES packaging/vextron.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
foreach(size 16 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vextron.png)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          OPTIONAL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vextron)
set(CPACK_PACKAGE_CONTACT "VEXTRON developers <dev@vextron.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player arcade shooter for the four-colour screen")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
