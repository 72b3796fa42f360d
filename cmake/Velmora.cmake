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
