# The Windows cross build (cmake/mingw-w64-x86_64.cmake, scripts/windows):
# the libraries, the headless platform and the unit tests that need no
# window, run under Wine, and the programs. The host's operating-system
# side is services/os/os_windows.cpp (chosen in CMakeLists.txt). A few
# files still use POSIX names for the C run-time's own (open, fsync,
# setenv, localtime_r) through a bridge force-included into them only
# (cmake/windows/posix_bridge.h), until those go through the seam too.
set_source_files_properties(services/files.cpp
  PROPERTIES COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/cmake/windows/posix_bridge.h")

find_package(Threads REQUIRED)
target_link_libraries(vextron_services PUBLIC Threads::Threads)

file(GLOB HEADLESS_SOURCES CONFIGURE_DEPENDS platform/headless/*.cpp)
add_library(vextron_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(vextron_headless PUBLIC vextron_services)

# The shipped data, made by our tools under Wine: what Windows writes.
add_executable(make_sprite_file tools/make_sprite_file.cpp)
target_link_libraries(make_sprite_file PRIVATE vextron_datafiles)
file(GLOB SPRITE_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sprites/*.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/VEXTRON.DAT
  COMMAND make_sprite_file ${CMAKE_SOURCE_DIR}/data/sprites ${CMAKE_BINARY_DIR}/VEXTRON.DAT
  DEPENDS make_sprite_file ${SPRITE_PICTURES}
  COMMENT "Building the sprite file from the text pictures")
add_custom_target(sprite_file ALL DEPENDS ${CMAKE_BINARY_DIR}/VEXTRON.DAT)
add_executable(make_score_files tools/make_score_files.cpp)
target_link_libraries(make_score_files PRIVATE vextron_datafiles)
add_custom_target(score_files ALL
  COMMAND make_score_files ${CMAKE_BINARY_DIR}
  DEPENDS make_score_files
  COMMENT "Creating first score files where none exist")

# The unit tests as tests/CMakeLists.txt makes them, less the files that
# start, signal or limit processes or change users (fork, kill, setrlimit,
# setuid) and one that passes a path's c_str() as char text (wchar_t on
# Windows). setenv comes from the bridge.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
set(windows_posix_tests files/file_table_test.cpp files/file_writing_test.cpp
    options/player_file_test.cpp game/level_end_test.cpp files/read_only_test.cpp
    options/host_options_test.cpp files/folder_lock_test.cpp)
function(vextron_windows_test_program folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  foreach(left_out ${windows_posix_tests})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${left_out})
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(name ${folder}_tests)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} vextron_host vextron_headless GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/windows/posix_bridge.h)
  target_compile_definitions(${name} PRIVATE
    VEXTRON_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VEXTRON_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} sprite_file score_files)
  # The window's tests open windows through Wine's desktop, which now and then
  # refuses one ("Unable to create Helper Window") when many open at once.
  set(one_at_a_time)
  if(folder STREQUAL "sdl")
    set(one_at_a_time RESOURCE_LOCK wine_windows)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS ${folder} ${one_at_a_time})
endfunction()
foreach(folder screen graphics speaker input files trace options)
  vextron_windows_test_program(${folder} vextron_services)
endforeach()
vextron_windows_test_program(datafiles vextron_datafiles)
vextron_windows_test_program(runtime vextron_datafiles)
vextron_windows_test_program(game vextron_game)
# The game the kill test ends mid-save: a program of its own, as there is no fork.
add_executable(killed_saver ${CMAKE_SOURCE_DIR}/tests/windows/killed_saver.cpp)
target_link_libraries(killed_saver PRIVATE vextron_game vextron_host vextron_headless GTest::gtest)
target_compile_options(killed_saver PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/windows/posix_bridge.h)
target_compile_definitions(killed_saver PRIVATE
  VEXTRON_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VEXTRON_BINARY_DIR="${CMAKE_BINARY_DIR}")
# No console (and no console host left behind when it is killed).
target_link_options(killed_saver PRIVATE -mwindows)
add_dependencies(game_tests killed_saver)
vextron_windows_test_program(frontend vextron_frontend)

# --- the window and the two programs. The X11 parts have stand-ins
# (cmake/windows/sdl_standins_windows.cpp); the termination watcher is
# Windows' own (platform/sdl/termination_windows.cpp); the host, the
# platform and the screenshot writer compile through the bridge.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(PNG REQUIRED)
file(GLOB SDL_SOURCES CONFIGURE_DEPENDS platform/sdl/*.cpp)
list(FILTER SDL_SOURCES EXCLUDE REGEX ".*/(x11_[a-z_]+|termination)\\.cpp$")
add_library(vextron_sdl STATIC ${SDL_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/windows/sdl_standins_windows.cpp)
target_link_libraries(vextron_sdl PUBLIC vextron_services PRIVATE PkgConfig::SDL2 PNG::PNG)
add_library(vextron_window STATIC host/window/sdl_host.cpp)
target_link_libraries(vextron_window PUBLIC vextron_sdl vextron_host PRIVATE PkgConfig::SDL2)
set_source_files_properties(host/window/sdl_host.cpp platform/sdl/sdl_platform.cpp
  platform/sdl/screenshot.cpp
  PROPERTIES COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/cmake/windows/posix_bridge.h")

# The game's host side (recording, playing back) as the Linux build has it.
add_library(vextron_game_replay STATIC host/game_recorder.cpp host/game_playback.cpp
                                       host/playback_report.cpp host/launcher_replays.cpp)
target_link_libraries(vextron_game_replay PUBLIC vextron_game vextron_replay vextron_headless
                                             vextron_host)
# The golden replays played again, as on Linux and in WebAssembly.
vextron_windows_test_program(replay_golden vextron_game_replay)
add_executable(VTR game/main.cpp)
target_link_libraries(VTR PRIVATE vextron_game vextron_game_replay vextron_window)
target_compile_definitions(VTR PRIVATE VEXTRON_VERSION="${PROJECT_VERSION}")
add_executable(VTR1 frontend/main.cpp)
target_link_libraries(VTR1 PRIVATE vextron_frontend vextron_window)

# The window's unit tests (SDL's dummy and offscreen drivers, no real
# window). SDL2 without SDL2main: GoogleTest's main is the program's.
add_library(vextron_windows_sdl2 INTERFACE)
target_include_directories(vextron_windows_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
target_link_libraries(vextron_windows_sdl2 INTERFACE -L${SDL2_LIBDIR} -lSDL2)
vextron_windows_test_program(sdl vextron_window vextron_windows_sdl2 PNG::PNG)

# The launcher, as on Linux; the programs and the shipped data beside it.
# The three are Windows programs, not console ones: no console window opens
# when they start or hand over (their messages go to a console they were
# started from only through Wine or a redirection).
add_executable(vextron host/launcher_main.cpp host/launcher.cpp host/player_folder.cpp
               host/carry_commands.cpp)
target_link_libraries(vextron PRIVATE vextron_datafiles vextron_carry vextron_game_replay)
target_compile_definitions(vextron PRIVATE VEXTRON_VERSION="${PROJECT_VERSION}"
                           VEXTRON_LIBEXEC_DIR="." VEXTRON_DATA_DIR=".")
set_source_files_properties(host/carry_commands.cpp host/player_folder.cpp
  PROPERTIES COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/cmake/windows/posix_bridge.h")
# Their narrow text is UTF-8, so a path with letters outside ASCII, passed
# as char text, names the right folder (cmake/windows/utf8_manifest.rc).
enable_language(RC)
foreach(program VTR VTR1 vextron)
  target_link_options(${program} PRIVATE -mwindows)
  target_sources(${program} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/windows/utf8_manifest.rc)
endforeach()
