# Helpers shared by every folder's CMakeLists.

# velmora_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# One GoogleTest executable; each of its tests becomes a ctest test.
function(velmora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The fixtures every test may use (the temporary folder).
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/platform/testing")
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VELMORA_DIST_DIR="${VELMORA_DIST_DIR}"
    VELMORA_KANJIVG_DIR="${VELMORA_KANJIVG_DIR}"
    VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

# Output a program or module library into the program folder.
function(velmora_place_in_dist target subdir)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${VELMORA_DIST_DIR}/${subdir}"
    LIBRARY_OUTPUT_DIRECTORY "${VELMORA_DIST_DIR}/${subdir}"
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
endfunction()

# velmora_add_module(<name> SOURCES <files...> LIBS <targets...> EXPORTS <symbols...>)
# A task module: its sources compiled once into the object library <name>_objects, which the
# module's tests link when they need its internals, and the module library lib<name>.so in the
# program folder. Symbols are hidden by default; the library exports the listed names (the entry
# function, the form pointers) and nothing else, so no module binds to another module's code.
function(velmora_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;EXPORTS" ${ARGN})
  if(NOT ARG_EXPORTS)
    message(FATAL_ERROR "velmora_add_module(${name}): EXPORTS names no entry function")
  endif()
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  target_include_directories(${name}_objects PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name}_objects PUBLIC ${ARG_LIBS})
  velmora_hide_symbols(${name}_objects)

  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${name}_objects)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  list(JOIN ARG_EXPORTS ";\n    " exported)
  set(export_list "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
  file(CONFIGURE OUTPUT "${export_list}" @ONLY
    CONTENT "{\n  global:\n    ${exported};\n  local:\n    *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${export_list}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${export_list}")
  velmora_place_in_dist(${name} .)
endfunction()

# Symbols of <target> hidden unless marked VELMORA_MODULE_EXPORT (modules/shared/ModuleExport.h);
# inline functions too, so no two libraries share one copy by interposition.
function(velmora_hide_symbols target)
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# add_subdirectory() for every folder below the current one that has a CMakeLists.txt, so a new
# tool, benchmark or module folder needs no edit here.
function(velmora_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${children})
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()

# velmora_add_document(<output.pdf> <input.txt>): typesets a guide document with the tool
# make-document into the program folder at build time (<output.pdf> relative to it).
function(velmora_add_document output input)
  get_filename_component(source "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(target_file "${VELMORA_DIST_DIR}/${output}")
  get_filename_component(target_dir "${target_file}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "velmora_document_${output}" target_name)
  add_custom_command(
    OUTPUT "${target_file}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${target_dir}"
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make-document> "${source}" "${target_file}"
    DEPENDS make-document "${source}"
    COMMENT "Typesetting ${output}"
    VERBATIM)
  add_custom_target(${target_name} ALL DEPENDS "${target_file}")
endfunction()
