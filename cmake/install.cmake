# "cmake --install" lays out one per-user installation: the programs and
# their data in the program folder, the shared components in
# "Jacketeer Shared" below the Common Files folder, and a desktop launcher.
if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
  set(JK_DATA_HOME "$ENV{XDG_DATA_HOME}")
else()
  set(JK_DATA_HOME "$ENV{HOME}/.local/share")
endif()
set(JK_PROGRAM_DIR "${JK_DATA_HOME}/Tessaly/Jacketeer" CACHE PATH "Program folder")
set(JK_SHARED_DIR "${JK_DATA_HOME}/Tessaly/Common Files/Jacketeer Shared" CACHE PATH "Shared folder")

install(TARGETS jacketeer varevu DESTINATION "${JK_PROGRAM_DIR}")
install(TARGETS freshen updater DESTINATION "${JK_SHARED_DIR}")
install(TARGETS jreg jsettings DESTINATION "${JK_PROGRAM_DIR}")
install(DIRECTORY data/ DESTINATION "${JK_PROGRAM_DIR}"
  FILES_MATCHING PATTERN "language.dat" PATTERN "swatches/*")
install(FILES data/site.ini DESTINATION "${JK_PROGRAM_DIR}"
  PERMISSIONS OWNER_READ OWNER_WRITE)
install(FILES data/Templates.dat data/Filtercovers.dat DESTINATION "${JK_SHARED_DIR}" OPTIONAL)
configure_file(${CMAKE_SOURCE_DIR}/data/jacketeer.desktop.in ${CMAKE_BINARY_DIR}/jacketeer.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/jacketeer.desktop DESTINATION "${JK_DATA_HOME}/applications")
