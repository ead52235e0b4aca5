# "cmake --install" lays out one per-user installation: the programs and
# their data in the program folder, the shared components in
# "Jacketeer Shared" below the Common Files folder, the program icon in the
# hicolor icon theme and a desktop launcher.
#
# Every destination is relative to the user's data folder, which is read
# from the environment when the install runs ($XDG_DATA_HOME, else
# $HOME/.local/share), never kept in the build's cache: one checkout can
# install for another home or data folder without being configured anew.
# The first install step makes that folder the install prefix.
install(CODE [[
  if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
    set(CMAKE_INSTALL_PREFIX "$ENV{XDG_DATA_HOME}")
  elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/share")
  else()
    message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME is set: no data folder to install into")
  endif()
  message(STATUS "Installing into ${CMAKE_INSTALL_PREFIX}")
]])

set(JK_PROGRAM_FOLDER "Tessaly/Jacketeer")
set(JK_SHARED_FOLDER "Tessaly/Common Files/Jacketeer Shared")
# varevu_core, varevu_window: varevu's Qt side and window module, which it
# loads from its own folder.
set(JK_PROGRAM_FOLDER_PROGRAMS jacketeer varevu varevu_core varevu_window jreg jsample jsettings)
# updater_stage: the updater's module, which it loads from its own folder.
set(JK_SHARED_FOLDER_PROGRAMS freshen updater updater_stage)

# "programs": everything the install puts in place and nothing else (no
# tests, no benchmarks), so that a first "make run" builds only that.
add_custom_target(programs)
add_dependencies(programs ${JK_PROGRAM_FOLDER_PROGRAMS} ${JK_SHARED_FOLDER_PROGRAMS})

install(TARGETS ${JK_PROGRAM_FOLDER_PROGRAMS} DESTINATION "${JK_PROGRAM_FOLDER}")
install(TARGETS ${JK_SHARED_FOLDER_PROGRAMS} DESTINATION "${JK_SHARED_FOLDER}")
install(DIRECTORY data/swatches DESTINATION "${JK_PROGRAM_FOLDER}")
install(FILES data/site.ini DESTINATION "${JK_PROGRAM_FOLDER}"
  PERMISSIONS OWNER_READ OWNER_WRITE)
# The data files the updater also installs: an installed copy that is as new
# or newer (the updater put it there) is kept (cmake/install_data.cmake).
install(CODE "
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_data.cmake\")
  jk_install_data_file(\"${CMAKE_SOURCE_DIR}/data/language.dat\"
                       \"\${CMAKE_INSTALL_PREFIX}/${JK_PROGRAM_FOLDER}\" LANGUAGE_INFO)
  jk_install_data_file(\"${CMAKE_SOURCE_DIR}/data/Templates.dat\"
                       \"\${CMAKE_INSTALL_PREFIX}/${JK_SHARED_FOLDER}\" TEMPLATE_INFO)
  jk_install_data_file(\"${CMAKE_SOURCE_DIR}/data/Filtercovers.dat\"
                       \"\${CMAKE_INSTALL_PREFIX}/${JK_SHARED_FOLDER}\" LANGUAGE_INFO)
")
# Freshen's own site configuration (update server, checksum switch, list key,
# transfer keys), beside it in the shared folder.
install(FILES data/shared/site.ini DESTINATION "${JK_SHARED_FOLDER}"
  PERMISSIONS OWNER_READ OWNER_WRITE)

# The program icon, for the launcher and the desktop's window lists: the
# SVG and its rendered sizes (cmake/icons.cmake).
install(FILES data/icons/jacketeer.svg DESTINATION "icons/hicolor/scalable/apps")
foreach(size ${JK_ICON_SIZES})
  jk_icon_png(png jacketeer ${size})
  install(FILES ${png} DESTINATION "icons/hicolor/${size}x${size}/apps")
endforeach()

# The launcher names the program by its installed path, known only now,
# quoted for its Exec line (cmake/desktop_exec.cmake). It is written straight
# into the install: a copy in the build folder would be shared by installs
# that run side by side (the tests install this build for several users at
# once), and one could end up with another's Exec line, or fail mid-write.
install(CODE "
  include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_exec.cmake\")
  set(jk_launcher \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/applications/jacketeer.desktop\")
  message(STATUS \"Installing: \${jk_launcher}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/applications\")
  jk_write_launcher(\"${CMAKE_SOURCE_DIR}/data/jacketeer.desktop.in\"
                    \"\${jk_launcher}\"
                    \"\${CMAKE_INSTALL_PREFIX}/${JK_PROGRAM_FOLDER}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${jk_launcher}\")
")
