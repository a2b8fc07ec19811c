# The browser build (configured with emcmake): both programs in one
# WebAssembly module over the web platform, and the static site in site/.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The build tools run under node; emscripten's loader fetches the .wasm unless
# node's own fetch is off, and node's fetch takes no file paths.
set(WEB_NODE node --no-experimental-fetch)

foreach(tool make_sprite_file make_score_files make_web_icons)
  add_executable(${tool} tools/${tool}.cpp)
  target_link_libraries(${tool} PRIVATE vextron_datafiles)
  target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)
endforeach()

file(GLOB SPRITE_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sprites/*.txt)
set(WEB_SHIPPED_DIR ${CMAKE_BINARY_DIR}/shipped)
add_custom_command(
  OUTPUT ${WEB_SHIPPED_DIR}/VEXTRON.DAT ${WEB_SHIPPED_DIR}/SCORES1.VEX
         ${WEB_SHIPPED_DIR}/SCORES2.VEX ${WEB_SHIPPED_DIR}/SCORES3.VEX
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_SHIPPED_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SHIPPED_DIR}
  COMMAND ${WEB_NODE} $<TARGET_FILE:make_sprite_file> ${CMAKE_SOURCE_DIR}/data/sprites
          ${WEB_SHIPPED_DIR}/VEXTRON.DAT
  COMMAND ${WEB_NODE} $<TARGET_FILE:make_score_files> ${WEB_SHIPPED_DIR}
  DEPENDS make_sprite_file make_score_files ${SPRITE_PICTURES}
  COMMENT "Building the sprite file and the first score files for the page")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
# The page's entry point runs both programs and carries the player's files, so
# it sits above the platform, beside the programs' own entry points.
list(APPEND WEB_SOURCES web/main.cpp web/page_watch.cpp web/files_bundle.cpp)
# Every game in the page is kept as a replay, as in the window.
list(APPEND WEB_SOURCES host/game_recorder.cpp)
# Pure geometry and timing shared with the window: no SDL in them.
list(APPEND WEB_SOURCES platform/sdl/display_geometry.cpp platform/sdl/canvas_scaler.cpp
     platform/sdl/audio_timeline.cpp)
add_custom_target(web_shipped DEPENDS ${WEB_SHIPPED_DIR}/VEXTRON.DAT)
add_executable(vextron ${WEB_SOURCES})
add_dependencies(vextron web_shipped)
target_link_libraries(vextron PRIVATE vextron_game vextron_frontend vextron_carry vextron_host)
target_compile_definitions(vextron PRIVATE VEXTRON_VERSION="${PROJECT_VERSION}")
set_target_properties(vextron PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/library_vextron.js)
set(WEB_REPLAYS_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/library_replays.js)
set_property(TARGET vextron APPEND PROPERTY LINK_DEPENDS ${WEB_LIBRARY} ${WEB_REPLAYS_LIBRARY}
             ${WEB_SHIPPED_DIR}/VEXTRON.DAT)
target_link_options(vextron PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IMPORTS=vextron_page_wait_for_input
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,ENV,FS
  -lidbfs.js "SHELL:--js-library ${WEB_LIBRARY}" "SHELL:--js-library ${WEB_REPLAYS_LIBRARY}"
  "SHELL:--embed-file ${WEB_SHIPPED_DIR}@/shipped")

# The golden replays played again by the same playback in WebAssembly, run by
# node (scripts/web-test): the headless platform and the game's playback over
# the browser build's libraries, the files read where they lie.
add_executable(check_golden_replays tools/check_golden_replays.cpp host/game_playback.cpp
               host/playback_report.cpp platform/headless/headless_platform.cpp)
add_dependencies(check_golden_replays web_shipped)
target_link_libraries(check_golden_replays PRIVATE vextron_game vextron_replay vextron_host)
target_link_options(check_golden_replays PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1)

# The page, its manifest and icons, and the service worker that keeps them
# offline, versioned by what it keeps.
set(WEB_PAGE_FILES index.html manifest.webmanifest)
set(WEB_ICONS icon-32.png icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png)
set(WEB_PAGE_OUTPUTS)
foreach(file ${WEB_PAGE_FILES})
  add_custom_command(
    OUTPUT ${WEB_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/site/${file}
            ${WEB_SITE_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/site/${file}
    COMMENT "Copying ${file}")
  list(APPEND WEB_PAGE_OUTPUTS ${WEB_SITE_DIR}/${file})
endforeach()
list(TRANSFORM WEB_ICONS PREPEND ${WEB_SITE_DIR}/ OUTPUT_VARIABLE WEB_ICON_OUTPUTS)
add_custom_command(
  OUTPUT ${WEB_ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE_DIR}
  COMMAND ${WEB_NODE} $<TARGET_FILE:make_web_icons>
          ${CMAKE_SOURCE_DIR}/data/sprites/13_ship_sprite.txt ${WEB_SITE_DIR}
  DEPENDS make_web_icons ${CMAKE_SOURCE_DIR}/data/sprites/13_ship_sprite.txt
  COMMENT "Drawing the page's icons")
set(WEB_CACHED ${WEB_PAGE_OUTPUTS} ${WEB_ICON_OUTPUTS} ${WEB_SITE_DIR}/vextron.js
    ${WEB_SITE_DIR}/vextron.wasm)
string(REPLACE ";" "," WEB_CACHED_LIST "${WEB_CACHED}")
add_custom_command(
  OUTPUT ${WEB_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/site/sw.js
          -DOUTPUT=${WEB_SITE_DIR}/sw.js "-DFILES=${WEB_CACHED_LIST}"
          -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/site/sw.js ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
          ${WEB_PAGE_OUTPUTS} ${WEB_ICON_OUTPUTS} vextron
  COMMENT "Writing the service worker"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_PAGE_OUTPUTS} ${WEB_ICON_OUTPUTS} ${WEB_SITE_DIR}/sw.js)
