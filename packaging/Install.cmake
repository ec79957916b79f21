# Install rules of an installed site (Debian layout, prefix /usr; scripts/package stages them with
# DESTDIR and builds the packages). Component "suite": the programs and their shipped files;
# component "sim": terminal-sim.
#   /usr/bin                          warden, gatekeeper, harvester, warden-pdf (found next to warden),
#                                     warden-web
#   /usr/lib/norvasta                 libHwDevComm.so (the face library, linked into the program folder)
#   /usr/share/norvasta               Raporlar/, Dosyalar/: the shipped copies the program folder uses
#   /lib/systemd/system               the services and the Harvester timer
#   /usr/share/applications, icons    menu entries
# The program folder itself (/var/lib/norvasta) is made by the package's maintainer scripts.
include(GNUInstallDirs)
set(SUITE_PROGRAMS warden gatekeeper harvester warden-pdf warden-web)
foreach(program ${SUITE_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT suite)
  endif()
endforeach()
if(TARGET HwDevComm)
  install(TARGETS HwDevComm LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/norvasta NAMELINK_SKIP COMPONENT suite)
endif()
if(TARGET terminal-sim)
  install(TARGETS terminal-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
endif()

set(SUITE_SHARE ${CMAKE_INSTALL_DATADIR}/norvasta)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Raporlar ${CMAKE_SOURCE_DIR}/Dosyalar DESTINATION ${SUITE_SHARE}
        COMPONENT suite FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The user guide is printed during the build, so it comes from the build folder.
install(FILES ${CMAKE_BINARY_DIR}/bin/Dosyalar/Yardım.pdf DESTINATION ${SUITE_SHARE}/Dosyalar
        COMPONENT suite OPTIONAL PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(PK ${CMAKE_CURRENT_LIST_DIR})
file(GLOB SUITE_UNITS ${PK}/systemd/*.service ${PK}/systemd/*.timer)
install(FILES ${SUITE_UNITS} DESTINATION /lib/systemd/system COMPONENT suite)
file(GLOB SUITE_DESKTOP ${PK}/desktop/*.desktop)
install(FILES ${SUITE_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT suite)
file(GLOB SUITE_ICONS ${PK}/icons/*.svg)
install(FILES ${SUITE_ICONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT suite)
install(FILES ${PK}/etc/schedule.conf DESTINATION /etc/norvasta COMPONENT suite)
# A database node's settings for a cluster site: an example to copy, not read by anything here.
install(FILES ${PK}/etc/galera-node.cnf DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvasta/examples COMPONENT suite)
