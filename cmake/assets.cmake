# Every asset is generated from the tools in tools/ at build time, into a
# staging folder that mirrors the game's asset paths; everything but the music
# is then packed into resources.zip.
set(ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(TOOLS ${CMAKE_SOURCE_DIR}/tools)

# Lists the game's sources hold (screen image names, window icon sizes), read
# through tools/game_sources.py; CMake runs again when those headers change.
function(game_source_list answer out header)
  execute_process(COMMAND ${PYTHON3} ${TOOLS}/game_sources.py ${answer}
    OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "tools/game_sources.py ${answer} failed")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${header})
  set(${out} ${listed} PARENT_SCOPE)
endfunction()

set(MESH ${ASSET_DIR}/meshes/plane_1920x1200.3ds)
add_custom_command(OUTPUT ${MESH}
  COMMAND ${PYTHON3} ${TOOLS}/make_mesh.py --out ${MESH}
  DEPENDS ${TOOLS}/make_mesh.py
  COMMENT "Generating the backdrop plane mesh")

game_source_list(screen-images SCREEN_NAMES gui/screen_images.h)
set(SCREENS)
foreach(name ${SCREEN_NAMES})
  list(APPEND SCREENS ${ASSET_DIR}/images/${name}.png)
endforeach()
file(GLOB SCREEN_TOOL_SOURCES ${TOOLS}/make_screens.py ${TOOLS}/art/*.py)
# The art is painted around where the game puts its controls.
list(APPEND SCREEN_TOOL_SOURCES ${TOOLS}/screen_layout.py ${CMAKE_SOURCE_DIR}/src/gui/screen_layout.h
  ${TOOLS}/game_sources.py ${CMAKE_SOURCE_DIR}/src/gui/screen_images.h)
add_custom_command(OUTPUT ${SCREENS}
  COMMAND ${PYTHON3} ${TOOLS}/make_screens.py --out ${ASSET_DIR}/images
  DEPENDS ${SCREEN_TOOL_SOURCES}
  COMMENT "Painting the screen images")

set(FONTS)
foreach(size 16 20 24)
  list(APPEND FONTS ${ASSET_DIR}/fonts/font_comic_${size}.xml ${ASSET_DIR}/fonts/font_comic_${size}_0.png)
endforeach()
add_custom_command(OUTPUT ${FONTS}
  COMMAND ${PYTHON3} ${TOOLS}/make_fonts.py --out ${ASSET_DIR}/fonts
  DEPENDS ${TOOLS}/make_fonts.py
  COMMENT "Rendering the bitmap fonts")

set(CHECKMARKS)
foreach(size 24 32 48)
  list(APPEND CHECKMARKS ${ASSET_DIR}/icons/checkmark_${size}.png)
endforeach()
add_custom_command(OUTPUT ${CHECKMARKS}
  COMMAND ${PYTHON3} ${TOOLS}/make_checkmarks.py --out ${ASSET_DIR}/icons
  DEPENDS ${TOOLS}/make_checkmarks.py
  COMMENT "Drawing the checkmarks")

set(RESOURCES_ZIP ${GAME_DIR}/resources.zip)
add_custom_command(OUTPUT ${RESOURCES_ZIP}
  COMMAND ${PYTHON3} ${TOOLS}/pack_zip.py --out ${RESOURCES_ZIP} --root ${ASSET_DIR} ${MESH} ${SCREENS} ${FONTS} ${CHECKMARKS}
  DEPENDS ${TOOLS}/pack_zip.py ${MESH} ${SCREENS} ${FONTS} ${CHECKMARKS}
  COMMENT "Packing resources.zip")

set(MUSIC ${GAME_DIR}/sound/music.mp3)
file(GLOB MUSIC_TOOL_SOURCES ${TOOLS}/make_music.py ${TOOLS}/music/*.py)
add_custom_command(OUTPUT ${MUSIC}
  COMMAND ${PYTHON3} ${TOOLS}/make_music.py --out ${MUSIC}
  DEPENDS ${MUSIC_TOOL_SOURCES}
  COMMENT "Composing and encoding the music")

add_custom_target(assets ALL DEPENDS ${RESOURCES_ZIP} ${MUSIC})
