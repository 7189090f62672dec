# patcheditor_add_validation(NAME MODULE_TARGET [STRICTNESS N] [TIMEOUT SECONDS])
#
# Adds a ctest test NAME, labelled "validate", that runs patchvalidate on the shared library built
# by MODULE_TARGET at strictness N (default 10) and writes NAME.json beside the build's tests.
# patchvalidate is found as the imported or built target PatchEditor::patchvalidate or
# patchvalidate, or at the path in PATCHEDITOR_PATCHVALIDATE.
function(patcheditor_add_validation name module_target)
  cmake_parse_arguments(ARG "" "STRICTNESS;TIMEOUT" "" ${ARGN})
  if(NOT ARG_STRICTNESS)
    set(ARG_STRICTNESS 10)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(PATCHEDITOR_PATCHVALIDATE)
    set(validator ${PATCHEDITOR_PATCHVALIDATE})
  elseif(TARGET PatchEditor::patchvalidate)
    set(validator $<TARGET_FILE:PatchEditor::patchvalidate>)
  elseif(TARGET patchvalidate)
    set(validator $<TARGET_FILE:patchvalidate>)
  else()
    message(FATAL_ERROR "patcheditor_add_validation: no patchvalidate (find_package(PatchEditor) "
                        "or set PATCHEDITOR_PATCHVALIDATE)")
  endif()
  add_test(NAME ${name}
    COMMAND ${validator} --strictness ${ARG_STRICTNESS} --seed 1
            --json ${CMAKE_CURRENT_BINARY_DIR}/${name}.json $<TARGET_FILE:${module_target}>)
  set_tests_properties(${name} PROPERTIES LABELS validate TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
