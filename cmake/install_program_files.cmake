# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: the files that name the installed program by its
# path are written for the prefix of this install, which `--prefix` may have
# moved since the build was configured.
set(KIV_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/kiv")
# Both files' Exec lines quote the path; these characters would need escapes
# that differ between the two readers.
if(KIV_PROGRAM MATCHES "[\"`$\\\\%\n]")
  message(FATAL_ERROR "The install prefix ${CMAKE_INSTALL_PREFIX} holds a quote, $, %, \\ or a line break")
endif()
foreach(entry "org.mpris.MediaPlayer2.kiv.service|share/dbus-1/services" "kiv-panel.service|lib/systemd/user")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 folder)
  configure_file(${KIV_DATA}/${name}.in ${KIV_STAGING}/${name} @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${folder}" TYPE FILE FILES ${KIV_STAGING}/${name})
endforeach()
