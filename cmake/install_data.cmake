# Install-time helper: puts a versioned data file in place unless the one
# already installed is as new or newer. The updater installs newer data files
# (the language texts, the cover filters, the paper templates) than this
# checkout ships; a second install must not put the older ones back.
#
# A data file names its version in its info section: "[LANGUAGE_INFO]"
# then "Version=1.0.1" (CR LF or LF). A file without one counts as older
# than any version, so a damaged installed file is replaced.

# The Version= value of the first section named section, or "" when none.
function(jk_data_file_version path section out)
  set(version "")
  if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(STRINGS "${path}" lines LIMIT_INPUT 65536)
    set(in_section FALSE)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^\\[(.*)\\]$")
        if(in_section)
          break()
        endif()
        string(TOUPPER "${CMAKE_MATCH_1}" name)
        if(name STREQUAL section)
          set(in_section TRUE)
        endif()
      elseif(in_section AND line MATCHES "^[Vv]ersion[ \t]*=[ \t]*([0-9][0-9.]*)")
        set(version "${CMAKE_MATCH_1}")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Installs source into destination (a folder) unless the installed copy's
# version is the same or newer.
function(jk_install_data_file source destination section)
  get_filename_component(name "${source}" NAME)
  set(installed "${destination}/${name}")
  jk_data_file_version("${source}" "${section}" shipped)
  jk_data_file_version("${installed}" "${section}" have)
  if(NOT have STREQUAL "" AND NOT shipped VERSION_GREATER have)
    message(STATUS "Keeping: ${installed} (version ${have}; this build ships ${shipped})")
    return()
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${source}")
endfunction()
