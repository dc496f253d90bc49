# The browser build, made by scripts/build-web with emscripten: the same game
# code as the desktop's, over the browser's platform layer (src/platform/web)
# and the small part of SDL 1.2 the game's code calls, drawn from there too.
# KAVRIN_WEB_DATA is the folder of the game's files as the page gets them
# (the desktop build's files, the music rendered to Ogg Vorbis).

set(KAVRIN_WEB_DATA "" CACHE PATH "The game's files for the page")
if(NOT IS_DIRECTORY "${KAVRIN_WEB_DATA}")
  message(FATAL_ERROR "KAVRIN_WEB_DATA must name the folder of the game's files (scripts/build-web makes it)")
endif()

set(WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/shell/*.cpp src/world/*.cpp src/player/*.cpp src/objects/*.cpp
  src/frontend/*.cpp src/font/*.cpp src/sound/*.cpp)
add_executable(kavrin ${WEB_GAME_SOURCES}
  ${WEB_DIR}/web_platform.cpp ${WEB_DIR}/sdl_subset.cpp src/platform/blit8.cpp
  src/platform/keymap.cpp src/platform/event_map.cpp src/platform/bmp_header.cpp
  src/platform/sdl_drawing.cpp src/platform/palette.cpp src/platform/game_random.cpp
  src/platform/data_file.cpp src/platform/font_image.cpp
  tools/web/replay.cpp tools/route/route.cpp)
# The SDL headers here come before the compiler's own.
target_include_directories(kavrin BEFORE PRIVATE ${WEB_DIR} src tools)
target_compile_options(kavrin PRIVATE -O2)
# The frame wait's sleep returns to the page through Asyncify, so the game's
# nested loops stay as they are. The page starts the game itself
# (index.html); kavrinReplay is the page checks' entry.
target_link_options(kavrin PRIVATE
  -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -lidbfs.js --pre-js ${WEB_DIR}/page.js
  "SHELL:--preload-file ${KAVRIN_WEB_DATA}@/game"
  "-sEXPORTED_FUNCTIONS=[_main,_kavrinReplay]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]")
set_target_properties(kavrin PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
  LINK_DEPENDS "${WEB_DIR}/page.js;${KAVRIN_WEB_DATA}.state/files.txt")
