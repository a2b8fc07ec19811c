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
