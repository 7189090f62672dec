# patcheditor_add_module(NAME [SOURCES files...])
#
# Adds NAME, a MODULE library (libNAME.so) for a host to load with dlopen, built the way the
# contract needs in every build type:
#  - against PatchEditor::sdk (the headers, the host libraries, Qt 6 Widgets), with moc;
#  - with hidden visibility for its own code and for the inline functions of what it includes,
#    and a version script, so that ardo5_factory (marked PATCHEDITOR_MODULE_EXPORT) is its one
#    dynamic symbol even in a Debug build, where Qt's inline functions are emitted as weak
#    symbols;
#  - linked -z nodelete: once loaded it stays mapped, because page requests still queued in the
#    host's dispatcher and deferred deletions call into it after a host unloads it.
# More sources and libraries are added as to any target (target_sources, target_link_libraries).
# For ELF platforms (GNU ld, gold, lld).
function(patcheditor_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "patcheditor_add_module(${name}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(exports ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PatchEditorModule.map)
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE PatchEditor::sdk)
  target_compile_features(${name} PRIVATE cxx_std_17)
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports})
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}" "LINKER:-z,nodelete")
endfunction()
