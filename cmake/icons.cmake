# The program's icons are SVG files of our own in data/icons. The PNG sizes
# that the windows and the desktop's icon theme use are rendered from them at
# build time with rsvg-convert (Debian's librsvg2-bin): the SVG stays the one
# source, no rendered copy is kept in the repository, and the programs need
# no SVG support of their own at run time.
find_program(JK_RSVG_CONVERT rsvg-convert REQUIRED)

# Icon names (data/icons/<name>.svg) and the square sizes, in pixels, rendered
# for each: the sizes of the hicolor icon theme up to 256.
set(JK_ICONS jacketeer cover text_cover image_window)
set(JK_ICON_SIZES 16 22 24 32 48 64 128 256)
set(JK_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# jk_icon_png(name size): the path of one rendered PNG.
function(jk_icon_png out name size)
  set(${out} ${JK_ICON_DIR}/${size}/${name}.png PARENT_SCOPE)
endfunction()

# jk_window_icons(target tool): renders every icon at every size and compiles
# them into target as the resources ":/icons/<size>/<name>.pixels": each PNG
# turned by tool (the icon_pixels program) into the pixels a window icon's
# pixmap holds, stored uncompressed so that the program wraps the resource's
# bytes where a PNG had to be decoded at every start. Called from the folder
# that defines target, where the rendering rules must live.
set(JK_ICON_PIXELS_DIR ${CMAKE_BINARY_DIR}/icon_pixels)
function(jk_window_icons target tool)
  set(pixel_files)
  foreach(name ${JK_ICONS})
    set(svg ${CMAKE_SOURCE_DIR}/data/icons/${name}.svg)
    foreach(size ${JK_ICON_SIZES})
      jk_icon_png(png ${name} ${size})
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${JK_ICON_DIR}/${size}
        COMMAND ${JK_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
      set(pixels ${JK_ICON_PIXELS_DIR}/${size}/${name}.pixels)
      add_custom_command(OUTPUT ${pixels}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${JK_ICON_PIXELS_DIR}/${size}
        COMMAND ${tool} ${png} ${pixels}
        DEPENDS ${png} ${tool}
        VERBATIM)
      list(APPEND pixel_files ${pixels})
    endforeach()
  endforeach()
  qt_add_resources(${target} window_icons PREFIX /icons BASE ${JK_ICON_PIXELS_DIR} FILES ${pixel_files}
    OPTIONS -no-compress)
endfunction()
