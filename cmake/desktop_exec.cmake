# The launcher's Exec line, quoted by the same rules as the desktop entries
# the program writes (src/platform/desktop_exec.cpp): the program path in
# double quotes with `"`, `` ` ``, `$` and `\` escaped inside, `%` as `%%`,
# then the string-value escaping of a desktop file. A folder such as
# "my $dir" then stays one argument and expands nothing.
#
# Included by the install step, or run on its own:
#   cmake -DJK_PROGRAM_DIR=<folder> -DJK_LAUNCHER_IN=<jacketeer.desktop.in>
#         -DJK_LAUNCHER_OUT=<file> -P cmake/desktop_exec.cmake

# jk_desktop_exec_program(out program): the quoted program as it stands in
# an Exec value.
function(jk_desktop_exec_program out program)
  set(s "${program}")
  string(REPLACE "\\" "\\\\" s "${s}")
  string(REPLACE "\"" "\\\"" s "${s}")
  string(REPLACE "`" "\\`" s "${s}")
  string(REPLACE "$" "\\$" s "${s}")
  string(REPLACE "%" "%%" s "${s}")
  set(s "\"${s}\"")
  # The string-value escaping of the whole value.
  string(REPLACE "\\" "\\\\" s "${s}")
  string(REPLACE "\n" "\\n" s "${s}")
  string(REPLACE "\t" "\\t" s "${s}")
  string(REPLACE "\r" "\\r" s "${s}")
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# jk_write_launcher(in out program_dir): the launcher from its template, its
# Exec opening the files handed to it with <program_dir>/jacketeer.
function(jk_write_launcher in out program_dir)
  jk_desktop_exec_program(JK_EXEC "${program_dir}/jacketeer")
  set(JK_EXEC "${JK_EXEC} %f")
  configure_file("${in}" "${out}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var JK_PROGRAM_DIR JK_LAUNCHER_IN JK_LAUNCHER_OUT)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
  jk_write_launcher("${JK_LAUNCHER_IN}" "${JK_LAUNCHER_OUT}" "${JK_PROGRAM_DIR}")
endif()
