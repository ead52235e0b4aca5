# Qt's headers dominate the compile time: they are precompiled once for all
# our libraries and once, with GoogleTest's, for all test programs. Each
# precompiled header comes from a target of its own that carries only the
# options every user of it has: a compiler takes a precompiled header only
# when the options it was made with are there again, while a user's extra
# defines (QT_WIDGETS_LIB and our own) are none of its business.
option(JK_PCH "Precompile the common Qt headers" ON)
set(JK_PCH_HEADERS <QString> <QStringList> <QList> <QHash> <QVariant> <QByteArray> <QFile> <QDir> <functional>
    <optional>)
function(jk_pch_donor kind)
  if(TARGET jk_pch_${kind})
    return()
  endif()
  # Written only when it differs, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/jk_pch_${kind}.cpp CONTENT "// The precompiled header's own target.\n")
  add_library(jk_pch_${kind} OBJECT ${CMAKE_BINARY_DIR}/jk_pch_${kind}.cpp)
  target_link_libraries(jk_pch_${kind} PRIVATE Qt6::Core)
  set(headers ${JK_PCH_HEADERS})
  if(kind STREQUAL "test")
    target_link_libraries(jk_pch_${kind} PRIVATE GTest::gtest)
    # With the printers that show Qt's strings as text in failed checks.
    list(APPEND headers <gtest/gtest.h> ${CMAKE_SOURCE_DIR}/tests/support/qt_print.h)
  endif()
  target_precompile_headers(jk_pch_${kind} PRIVATE ${headers})
endfunction()

# jk_precompile(name [TEST]): the target uses the precompiled header of the
# libraries, or with TEST the one of the test programs.
function(jk_precompile name)
  if(NOT JK_PCH)
    return()
  endif()
  set(kind lib)
  if(ARGN)
    set(kind test)
  endif()
  jk_pch_donor(${kind})
  target_precompile_headers(${name} REUSE_FROM jk_pch_${kind})
endfunction()

# The programs' entry files, <program>_main.cpp, stay out of the libraries.
set(JK_PROGRAMS jacketeer varevu freshen updater jreg jsettings jsample jrelease)
list(JOIN JK_PROGRAMS "|" JK_PROGRAMS_RE)

# jk_folder_library(name [SUBDIRS dirs...] [LINK libs...] [EXCLUDE files...]):
# one static library from the .cpp files of the current folder (and of the
# named subfolders, which hold parts of the same library by role), without
# the programs' entry files and the files named to exclude (a program's own).
function(jk_folder_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;LINK;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_SUBDIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/(${JK_PROGRAMS_RE})_main\\.cpp$")
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  jk_precompile(${name})
endfunction()

# jk_test_folder(name LABEL label [SHARDS n] LINK libs...): one test program
# from the *_test.cpp files of the current folder. ctest runs it whole, or in
# n shards (GoogleTest's own sharding: every n-th test in each), each shard one
# process with its tests in the order the environment asks for (make test
# sets GTEST_SHUFFLE and GTEST_RANDOM_SEED), so a test that leaves state for
# the next one shows in the same run that checks it. One process per shard
# rather than per test: each process starts Qt and its fixtures once.
function(jk_test_folder name)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LINK})
  jk_precompile(${name} TEST)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    if(ARG_SHARDS GREATER 1)
      set(test ${name}.${shard})
    endif()
    add_test(NAME ${test} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${test} PROPERTIES
      LABELS ${ARG_LABEL}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      # Each shard's results as XML, where scripts/run-tests.sh finds the
      # tests that skipped.
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${test}.xml"
      # A whole shard, under the sanitizers, on two busy cores.
      TIMEOUT 2400)
  endforeach()
endfunction()
