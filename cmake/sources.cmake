# Qt's headers dominate the compile time: each target precompiles the ones
# nearly every file includes.
option(JK_PCH "Precompile the common Qt headers" ON)
function(jk_precompile name)
  if(NOT JK_PCH)
    return()
  endif()
  set(headers <QString> <QStringList> <QList> <QHash> <QVariant> <QByteArray> <QFile> <QDir> <functional> <optional>)
  if(ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# The programs' entry files, <program>_main.cpp, stay out of the libraries.
set(JK_PROGRAMS jacketeer varevu freshen updater jreg jsettings jsample jrelease)
list(JOIN JK_PROGRAMS "|" JK_PROGRAMS_RE)

# jk_folder_library(name [SUBDIRS dirs...] [LINK libs...]): one static
# library from the .cpp files of the current folder (and of the named
# subfolders, which hold parts of the same library by role), without the
# programs' entry files.
function(jk_folder_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_SUBDIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/(${JK_PROGRAMS_RE})_main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  jk_precompile(${name})
endfunction()

# jk_test_folder(name LABEL label LINK libs...): one test program from the
# *_test.cpp files of the current folder, registered with ctest per test case.
function(jk_test_folder name)
  cmake_parse_arguments(ARG "" "LABEL" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LINK})
  jk_precompile(${name} TEST)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
