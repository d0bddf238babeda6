# cmake -DNM=nm -DMODULE=passing-lane-window.so -DIMPORTS=out.ld -DEXPORTS=out.list -P WindowModuleSymbols.cmake
#
# Reads the window module's dynamic symbols and writes, for the executable's link:
# - IMPORTS, a linker script with an EXTERN for every symbol the module uses and does not define,
#   so that the executable links in whatever of the game defines them;
# - EXPORTS, a dynamic list of every symbol the module names, so that the executable exports its
#   own definition of each (the module's references, and its copies of inline functions and their
#   static data, then all bind to the executable's).

execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the symbols of ${MODULE} with ${NM}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(imports "")
set(exports "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) ([A-Za-z])")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(type ${CMAKE_MATCH_2})
  # The module's own entry point, what the linker defines in every object, and the versioned
  # symbols of the system's libraries (name@VERSION) stay out.
  if(name MATCHES "^(pl_window_module_run|_init|_fini|_edata|_end|__bss_start)$" OR name MATCHES "@")
    continue()
  endif()
  if(type STREQUAL "U")
    string(APPEND imports "EXTERN(${name})\n")
  endif()
  # Weak undefined symbols (w, v) are optional to the module; the rest are named.
  if(NOT type MATCHES "^[wv]$")
    string(APPEND exports "  ${name};\n")
  endif()
endforeach()
file(WRITE ${IMPORTS} "${imports}")
file(WRITE ${EXPORTS} "{\n${exports}};\n")
