# Runs the line explainer on the neutral test model set over the misread lines of a handful of
# lines from the word-list fixture, and checks that it explains some and that every best path it
# adds up term by term comes to the score the search itself gave that path (free lines, with heavy
# segmentation, boxed lines); a call without lines to explain must fail.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../ReportChecks.cmake")
set(engine "${WORK}/engine")
file(REMOVE_RECURSE "${WORK}")
write_neutral_models("${engine}")

# Thousandths of a printed score, as an integer (scores are negative or zero).
function(thousandths text out)
  string(REGEX MATCH "^(-?)([0-9]+)\\.([0-9][0-9][0-9])$" _ "${text}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "not a score: ${text}")
  endif()
  math(EXPR value "${CMAKE_MATCH_2} * 1000 + 1${CMAKE_MATCH_3} - 1000")
  if(CMAKE_MATCH_1)
    math(EXPR value "0 - ${value}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Explains the misread lines with the given further options and adds up every best path.
function(check_explained)
  execute_process(COMMAND "${EXPLAIN}" "${engine}" --misread ${ARGN} --classes small --per-length 2 --min-length 2
                          --max-length 4 --kanjivg "${KANJIVG}" --ipadic "${IPADIC}"
                  RESULT_VARIABLE ran OUTPUT_VARIABLE printed ERROR_VARIABLE complaint)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the explainer failed (${ARGN}): ${ran} ${complaint}")
  endif()
  string(REGEX MATCHALL "\nsum -?[0-9]+\\.[0-9]+\nthe search's own score -?[0-9]+\\.[0-9]+" pairs "${printed}")
  string(REGEX MATCHALL "\n## " lines "\n${printed}")
  list(LENGTH pairs explained)
  list(LENGTH lines headed)
  if(explained LESS 1 OR NOT explained EQUAL headed)
    message(FATAL_ERROR "${headed} lines explained, ${explained} best paths added up:\n${printed}")
  endif()
  foreach(pair IN LISTS pairs)
    string(REGEX MATCH "sum (-?[0-9.]+)\nthe search's own score (-?[0-9.]+)" _ "${pair}")
    thousandths("${CMAKE_MATCH_1}" sum)
    thousandths("${CMAKE_MATCH_2}" own)
    math(EXPR difference "${sum} - ${own}")
    if(difference GREATER 1 OR difference LESS -1)
      message(FATAL_ERROR "a best path adds up to ${CMAKE_MATCH_1}, the search gave ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endfunction()

check_explained()
check_explained(--heavy)
check_explained(--boxed)

execute_process(COMMAND "${EXPLAIN}" "${engine}" --classes small --kanjivg "${KANJIVG}" --ipadic "${IPADIC}"
                RESULT_VARIABLE bare ERROR_VARIABLE complaint OUTPUT_QUIET)
if(bare EQUAL 0 OR NOT complaint MATCHES "--only")
  message(FATAL_ERROR "a call without lines to explain gave ${bare}: ${complaint}")
endif()
