# Where the program and its files go, in the build tree and by
# `cmake --install`:
#
#   <prefix>/lib/kv770lt-emulator/     the program, libSimU8.so, libCALCREST_T2.so,
#                                      libkv_resample.so, the firmware image and
#                                      fonts/ (the program finds them beside itself)
#   <prefix>/bin/kv770lt-emulator      a link to the program
#   <prefix>/share/kv770lt-emulator/help/   EmulatorUsersGuide.pdf, License.rtf
#   <prefix>/etc/TOVAK/CalcrestEmulator1/kv-770LT/Version.ini
#                                      the installation values (HELP), read-only
#   <prefix>/share/applications/, <prefix>/share/icons/hicolor/   desktop entry, icon
#   <prefix>/share/fonts/truetype/kv770lt-emulator/   the key font again, for
#                                      the other programs (fontconfig reads
#                                      /usr/share/fonts and /usr/local/share/fonts)
#
# A build-tree run finds its own installation values below build/bin, with
# HELP naming build/bin/help.
set(KV_APP_DIR lib/kv770lt-emulator)
set(KV_HELP_DIR share/kv770lt-emulator/help)
set(KV_VALUES_FILE TOVAK/CalcrestEmulator1/kv-770LT/Version.ini)

if(NOT TARGET kv770lt-emulator)
  return()
endif()

# The installation values of the build tree.
file(WRITE ${CMAKE_BINARY_DIR}/bin/${KV_VALUES_FILE}
     "# Installation values of the kv-770LT emulator (build tree).\nHELP=${CMAKE_BINARY_DIR}/bin/help\n")

install(TARGETS kv770lt-emulator RUNTIME DESTINATION ${KV_APP_DIR})
install(TARGETS SimU8 CALCREST_T2 kv_resample LIBRARY DESTINATION ${KV_APP_DIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/kv770lt.rom DESTINATION ${KV_APP_DIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/fonts/kv770lt-keys.ttf DESTINATION ${KV_APP_DIR}/fonts)
# A copied key log shows its key pictures only where the key font is
# installed: among the system's fonts it is there for every program.
install(FILES ${CMAKE_BINARY_DIR}/bin/fonts/kv770lt-keys.ttf
        DESTINATION share/fonts/truetype/kv770lt-emulator)
if(TARGET help_documents)
  install(FILES ${CMAKE_BINARY_DIR}/bin/help/EmulatorUsersGuide.pdf
                ${CMAKE_BINARY_DIR}/bin/help/License.rtf
          DESTINATION ${KV_HELP_DIR})
endif()
if(TARGET app_icon_files)
  foreach(size 16 32 48 64)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kv770lt-emulator.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# Files that name the prefix are written when installing, so that
# `cmake --install --prefix` and DESTDIR give the right paths.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(values "${root}/etc/TOVAK/CalcrestEmulator1/kv-770LT/Version.ini")
  message(STATUS "Installing: ${values}")
  file(MAKE_DIRECTORY "${root}/etc/TOVAK/CalcrestEmulator1/kv-770LT")
  file(WRITE "${values}"
       "# Installation values of the kv-770LT emulator.\nHELP=${CMAKE_INSTALL_PREFIX}/share/kv770lt-emulator/help\n")
  file(CHMOD "${values}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  foreach(dir etc/TOVAK etc/TOVAK/CalcrestEmulator1 etc/TOVAK/CalcrestEmulator1/kv-770LT)
    file(CHMOD "${root}/${dir}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()

  set(entry "${root}/share/applications/kv770lt-emulator.desktop")
  message(STATUS "Installing: ${entry}")
  file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=kv-770LT Emulator
Comment=The kv-770LT scientific calculator on the desktop
Exec=${CMAKE_INSTALL_PREFIX}/bin/kv770lt-emulator
Icon=kv770lt-emulator
Terminal=false
Categories=Education;Math;Utility;
")

  # The font cache learns of the new font now rather than at some program's
  # next start; a staged install (DESTDIR) leaves that to its package.
  find_program(fc_cache fc-cache)
  if(fc_cache AND "$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND "${fc_cache}" "${root}/share/fonts/truetype/kv770lt-emulator"
                    OUTPUT_QUIET ERROR_QUIET)
  endif()

  set(link "${root}/bin/kv770lt-emulator")
  message(STATUS "Installing: ${link}")
  file(MAKE_DIRECTORY "${root}/bin")
  file(REMOVE "${link}")
  file(CREATE_LINK ../lib/kv770lt-emulator/kv770lt-emulator "${link}" SYMBOLIC)
]])
