# What the reports' smoke and floor scripts share: a fresh neutral model set to run on, and the
# cells of one row of the Markdown tables the reports print.

# Writes the neutral test model set (the make-test-models program at TEST_MODELS) into `folder`,
# which is emptied first.
function(write_neutral_models folder)
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${TEST_MODELS}" "${folder}" RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR "the neutral model set was not written: ${written}")
  endif()
endfunction()

# The cells of the one row of `text` that begins with "| <label> |" (a regular expression), in
# `var`; with a fourth argument, only in the section under that "## " heading (a group's rows
# stand in more than one table of a report).
function(report_row_cells text label var)
  if(ARGC GREATER 3)
    string(FIND "${text}" "\n## ${ARGV3}" start)
    if(start LESS 0)
      message(FATAL_ERROR "no section '${ARGV3}'")
    endif()
    string(SUBSTRING "${text}" ${start} -1 text)
    string(SUBSTRING "${text}" 4 -1 text)
    string(FIND "${text}" "\n## " end)
    if(end GREATER 0)
      string(SUBSTRING "${text}" 0 ${end} text)
    endif()
  endif()
  string(REPLACE "\n" ";" all_lines "${text}")
  set(lines "")
  foreach(line IN LISTS all_lines)
    if(line MATCHES "^\\| ${label} \\|")
      list(APPEND lines "${line}")
    endif()
  endforeach()
  list(LENGTH lines found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "expected one row '${label}', found ${found}")
  endif()
  string(REGEX REPLACE "^\\| | \\|$" "" line "${lines}")
  string(REPLACE " | " ";" cells "${line}")
  set(${var} "${cells}" PARENT_SCOPE)
endfunction()
