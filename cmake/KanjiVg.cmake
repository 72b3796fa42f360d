# The KanjiVG folder the build reads: the project's own copy (third_party/kanjivg/kanjivg.tar.xz),
# unpacked into the build tree at configure time, or the folder that VELMORA_KANJIVG_DIR names.

set(VELMORA_KANJIVG_DIR "" CACHE PATH
    "Another KanjiVG folder (holding kanji/*.svg) in place of the project's copy in third_party/kanjivg")

# velmora_unpack_kanjivg(<archive> <folder>): unpacks the archive into the folder unless the
# folder already holds this archive's files; a new archive replaces the folder. The files take
# the time of unpacking, so that outputs made from an older copy are rebuilt.
function(velmora_unpack_kanjivg archive folder)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${archive}")
  file(SHA256 "${archive}" archive_hash)
  set(stamp "${folder}/.unpacked-from")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" unpacked_hash)
    if(unpacked_hash STREQUAL archive_hash)
      return()
    endif()
  endif()
  message(STATUS "Unpacking KanjiVG into ${folder}")
  file(REMOVE_RECURSE "${folder}")
  file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${folder}" TOUCH)
  if(NOT EXISTS "${folder}/kanji")
    message(FATAL_ERROR "${archive} holds no folder kanji/")
  endif()
  file(WRITE "${stamp}" "${archive_hash}")
endfunction()

if(VELMORA_KANJIVG_DIR)
  if(NOT IS_DIRECTORY "${VELMORA_KANJIVG_DIR}/kanji")
    message(FATAL_ERROR "VELMORA_KANJIVG_DIR: ${VELMORA_KANJIVG_DIR}/kanji is not a folder")
  endif()
else()
  # Every folder's CMakeLists reads VELMORA_KANJIVG_DIR; unset, it names the unpacked copy.
  set(VELMORA_KANJIVG_DIR "${CMAKE_BINARY_DIR}/kanjivg")
  velmora_unpack_kanjivg("${PROJECT_SOURCE_DIR}/third_party/kanjivg/kanjivg.tar.xz" "${VELMORA_KANJIVG_DIR}")
endif()
