# Compiler and linker settings of the browser build (emscripten). Size comes first: -Oz, no
# run-time type names beyond what the code uses, and only the emscripten features the game needs.
# The game reports failures with exceptions, so catching them stays on.

add_compile_options(-fexceptions)
# Its clang warns that the experimental coroutine header it ships will go; nothing to act on.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB)
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-Oz")
