# The browser build (configured with emcmake): both programs in one
# WebAssembly module over the web platform, and the static site in site/.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The build tools run under node; emscripten's loader fetches the .wasm unless
# node's own fetch is off, and node's fetch takes no file paths.
set(WEB_NODE node --no-experimental-fetch)

foreach(tool make_sprite_file make_score_files)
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
# Pure geometry and timing shared with the window: no SDL in them.
list(APPEND WEB_SOURCES platform/sdl/display_geometry.cpp platform/sdl/audio_timeline.cpp)
add_custom_target(web_shipped DEPENDS ${WEB_SHIPPED_DIR}/VEXTRON.DAT)
add_executable(vextron ${WEB_SOURCES})
add_dependencies(vextron web_shipped)
target_link_libraries(vextron PRIVATE vextron_game vextron_frontend)
set_target_properties(vextron PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/library_vextron.js)
set_property(TARGET vextron APPEND PROPERTY LINK_DEPENDS ${WEB_LIBRARY}
             ${WEB_SHIPPED_DIR}/VEXTRON.DAT)
target_link_options(vextron PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IMPORTS=vextron_page_wait_for_input
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,ENV,FS
  -lidbfs.js --js-library ${WEB_LIBRARY}
  "SHELL:--embed-file ${WEB_SHIPPED_DIR}@/shipped")

add_custom_command(
  OUTPUT ${WEB_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/site/index.html
          ${WEB_SITE_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/site/index.html
  COMMENT "Copying the page")
add_custom_target(web_page ALL DEPENDS ${WEB_SITE_DIR}/index.html)
