# The window module, passing-lane-window.so: the windowed game (app/window) and its backends (SDL2,
# OpenGL ES, OpenAL), loaded by passing-lane only when a window is asked for (app/WindowModule.h).
# It holds none of the game: it takes that from the executable, which exports, and pulls in from
# its libraries, every symbol the module names, so both sides share one copy of the game's code and
# data. Included from app/CMakeLists.txt, where app_window and passing-lane are defined.

set(window_module_archives app_window backend_gles backend_sdl backend_audio)
set_target_properties(${window_module_archives} PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(passing-lane-window MODULE ${CMAKE_CURRENT_SOURCE_DIR}/window/WindowModuleEntry.cpp)
set_target_properties(passing-lane-window PROPERTIES PREFIX "")
target_include_directories(passing-lane-window PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(passing-lane-window PRIVATE pl_warnings)
# The archives as files, not as targets: a target would bring the game's libraries with it.
foreach(archive IN LISTS window_module_archives)
  target_link_libraries(passing-lane-window PRIVATE $<TARGET_FILE:${archive}>)
endforeach()
add_dependencies(passing-lane-window ${window_module_archives})
# The libraries those archives use (found already in engine/backend; the targets are per folder).
pkg_check_modules(WINDOW_LIBRARIES REQUIRED IMPORTED_TARGET sdl2 glesv2 openal stb)
find_package(Threads REQUIRED)
target_link_libraries(passing-lane-window PRIVATE PkgConfig::WINDOW_LIBRARIES Threads::Threads)

# What the module names, read from it once it is linked: a linker script that makes the executable
# pull in every game symbol the module uses, and the list of symbols the executable exports.
set(window_module_imports ${CMAKE_CURRENT_BINARY_DIR}/window-module-imports.ld)
set(window_module_exports ${CMAKE_CURRENT_BINARY_DIR}/window-module-exports.list)
add_custom_command(OUTPUT ${window_module_imports} ${window_module_exports}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULE=$<TARGET_FILE:passing-lane-window>
          -DIMPORTS=${window_module_imports} -DEXPORTS=${window_module_exports}
          -P ${PROJECT_SOURCE_DIR}/cmake/WindowModuleSymbols.cmake
  DEPENDS passing-lane-window ${PROJECT_SOURCE_DIR}/cmake/WindowModuleSymbols.cmake
  COMMENT "Reading the symbols the window module takes from the executable"
  VERBATIM)
add_custom_target(window_module_symbols DEPENDS ${window_module_imports} ${window_module_exports})
add_dependencies(passing-lane window_module_symbols)
target_link_options(passing-lane PRIVATE "LINKER:--dynamic-list=${window_module_exports}" "${window_module_imports}")
set_property(TARGET passing-lane APPEND PROPERTY LINK_DEPENDS ${window_module_imports} ${window_module_exports})

# Beside the executable in the build tree; in the library folder once installed.
set(PL_WINDOW_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/passing-lane)
# For the tests of the installed game.
set_target_properties(passing-lane-window PROPERTIES PL_INSTALL_DIR ${PL_WINDOW_MODULE_INSTALL_DIR})
file(RELATIVE_PATH installed_module_dir /${CMAKE_INSTALL_BINDIR} /${PL_WINDOW_MODULE_INSTALL_DIR})
target_compile_definitions(passing-lane PRIVATE PL_WITH_WINDOW PL_INSTALLED_WINDOW_MODULE_DIR="${installed_module_dir}")
