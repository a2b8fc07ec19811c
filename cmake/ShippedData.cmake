# The sprite file is built from one text picture per array by our own tool;
# the first score files are produced beside the programs unless they exist.
file(GLOB SPRITE_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sprites/*.txt)
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/make_sprite_file.cpp)
  add_executable(make_sprite_file tools/make_sprite_file.cpp)
  target_link_libraries(make_sprite_file PRIVATE vextron_datafiles)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/VEXTRON.DAT
    COMMAND make_sprite_file ${CMAKE_SOURCE_DIR}/data/sprites ${CMAKE_BINARY_DIR}/VEXTRON.DAT
    DEPENDS make_sprite_file ${SPRITE_PICTURES}
    COMMENT "Building the sprite file from the text pictures")
  add_custom_target(sprite_file ALL DEPENDS ${CMAKE_BINARY_DIR}/VEXTRON.DAT)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/make_score_files.cpp)
  add_executable(make_score_files tools/make_score_files.cpp)
  target_link_libraries(make_score_files PRIVATE vextron_datafiles)
  # Never overwrites a score file that exists: players' scores live there.
  add_custom_target(score_files ALL
    COMMAND make_score_files ${CMAKE_BINARY_DIR}
    DEPENDS make_score_files
    COMMENT "Creating first score files where none exist")
endif()
# The review sheet of the pictures (not part of the default build):
#   cmake --build <build> --target contact_sheet   ->  <build>/contact_sheet.png
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/make_contact_sheet.cpp AND TARGET sprite_file)
  add_executable(make_contact_sheet tools/make_contact_sheet.cpp)
  target_link_libraries(make_contact_sheet PRIVATE vextron_datafiles PNG::PNG)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/contact_sheet.png
    COMMAND make_contact_sheet ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/contact_sheet.png
    DEPENDS make_contact_sheet ${CMAKE_BINARY_DIR}/VEXTRON.DAT
    COMMENT "Drawing the contact sheet of the pictures")
  add_custom_target(contact_sheet DEPENDS ${CMAKE_BINARY_DIR}/contact_sheet.png)
endif()

# Tests and benchmarks that load the shipped files (the data files' own, the
# programs' scenarios, the calibration) need them built first. The test
# programs are defined later (tests/, bench/).
function(vextron_shipped_data_for_tests)
  if(NOT TARGET sprite_file OR NOT TARGET score_files)
    return()
  endif()
  foreach(target datafiles_tests runtime_tests game_tests frontend_tests vextron_bench)
    if(TARGET ${target})
      add_dependencies(${target} sprite_file score_files)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vextron_shipped_data_for_tests)

# Application icons, drawn from the ship's picture. The picture writer is the
# one PrintScreen uses; it needs libpng only, not the rest of the platform.
add_executable(make_icons tools/make_icons.cpp platform/sdl/screenshot.cpp)
target_link_libraries(make_icons PRIVATE vextron_datafiles PNG::PNG)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/icons/256x256/vextron.png
  COMMAND make_icons ${CMAKE_SOURCE_DIR}/data/sprites/13_ship_sprite.txt ${CMAKE_BINARY_DIR}/icons
  DEPENDS make_icons ${CMAKE_SOURCE_DIR}/data/sprites/13_ship_sprite.txt
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/256x256/vextron.png)
