# Runs the line explainer on the neutral test model set over the misread lines of a handful of
# lines from the word-list fixture, and checks that it explains some and that every best path it
# adds up term by term comes to the score the search itself gave that path (free lines, with heavy
# segmentation, boxed lines, lines as the input pad sends them), and that it misreads the pad's lines
# as the line report's pad section does; a call without lines to explain, or asking for boxes and
# the pad at once, must fail.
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
  execute_process(COMMAND "${EXPLAIN}" "${engine}" --misread ${ARGN} ${lines}
                  RESULT_VARIABLE ran OUTPUT_VARIABLE printed ERROR_VARIABLE complaint)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the explainer failed (${ARGN}): ${ran} ${complaint}")
  endif()
  set(printed "${printed}" PARENT_SCOPE)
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

set(lines --classes small --per-length 2 --min-length 2 --max-length 4 --kanjivg "${KANJIVG}" --ipadic "${IPADIC}")
check_explained()
set(free "${printed}")
check_explained(--heavy)
check_explained(--boxed)
check_explained(--pad)

# The pad's misread lines are the report's: its table lists the first 15 of the same lines.
execute_process(COMMAND "${REPORT}" "${engine}" ${lines} RESULT_VARIABLE ran OUTPUT_VARIABLE report
                ERROR_VARIABLE complaint)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the report failed: ${ran} ${complaint}")
endif()
string(FIND "${report}" "### First misread lines as the input pad sends them" at)
string(SUBSTRING "${report}" ${at} -1 table)
string(FIND "${table}" "\n## " end)
string(SUBSTRING "${table}" 0 ${end} table)
string(REGEX MATCHALL "\n\\| (kana words|kanji compounds|phrases) \\| [^|]+ \\| [^|]+ \\|" rows "${table}")
string(REGEX MATCHALL "\n## [^\n]+" explained "\n${printed}")
list(LENGTH rows listed)
list(LENGTH explained misread)
if(listed LESS 1)
  message(FATAL_ERROR "the report lists no misread pad line:\n${table}")
endif()
if(listed LESS 15 AND NOT listed EQUAL misread)
  message(FATAL_ERROR "the report misreads ${listed} pad lines, the explainer ${misread}")
endif()
foreach(row IN LISTS rows)
  string(REGEX MATCH "\\| (kana words|kanji compounds|phrases) \\| ([^|]+) \\| ([^|]+) \\|" _ "${row}")
  set(written "${CMAKE_MATCH_2}")
  set(read "${CMAKE_MATCH_3}")
  if(NOT printed MATCHES "## ${written} read ${read}\n")
    message(FATAL_ERROR "the report reads the pad's ${written} as ${read}; the explainer:\n${printed}")
  endif()
endforeach()
# The free lines read otherwise on these models, so the pad's switches and points make the difference.
if(free STREQUAL printed)
  message(FATAL_ERROR "the pad's lines read as the free lines do")
endif()

execute_process(COMMAND "${EXPLAIN}" "${engine}" --misread --pad --boxed ${lines}
                RESULT_VARIABLE both ERROR_VARIABLE complaint OUTPUT_QUIET)
if(both EQUAL 0 OR NOT complaint MATCHES "--pad or --boxed")
  message(FATAL_ERROR "asking for the pad and boxes at once gave ${both}: ${complaint}")
endif()

execute_process(COMMAND "${EXPLAIN}" "${engine}" --classes small --kanjivg "${KANJIVG}" --ipadic "${IPADIC}"
                RESULT_VARIABLE bare ERROR_VARIABLE complaint OUTPUT_QUIET)
if(bare EQUAL 0 OR NOT complaint MATCHES "--only")
  message(FATAL_ERROR "a call without lines to explain gave ${bare}: ${complaint}")
endif()
