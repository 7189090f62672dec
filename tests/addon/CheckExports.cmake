# cmake -DNM=<nm> -DMODULE=<libpatcheditor.so> -P CheckExports.cmake
# Passes only when ardo5_factory is the one dynamic symbol the module defines.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE} (${status}): ${errors}")
endif()

# Each line is "<address> <type> <name>"; keep the names.
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(symbols "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND symbols "${name}")
endforeach()

if(NOT symbols STREQUAL "ardo5_factory")
  message(FATAL_ERROR "${MODULE} must define ardo5_factory alone; it defines: ${symbols}")
endif()
message(STATUS "${MODULE} defines ardo5_factory alone")
