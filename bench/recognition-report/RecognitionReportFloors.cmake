# The tracing check's accuracy per group on the full models in the program folder, against floors a
# few points under what it measured there (seeded samples: the same models give the same figures).
# Skipped (the test's skip pattern matches the message) when the program folder holds no full model set.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../ReportChecks.cmake")
if(NOT EXISTS "${MODELS}/model-builder.stamp" OR NOT EXISTS "${MODELS}/line-models.stamp")
  message("no full model set in ${MODELS} (cmake --build build --target models builds it)")
  return()
endif()
execute_process(COMMAND "${REPORT}" "${MODELS}" --samples 2 --kana-samples 10 --per-group 40 --kanjivg "${KANJIVG}"
                RESULT_VARIABLE ran OUTPUT_VARIABLE printed ERROR_VARIABLE complaint)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the report failed: ${ran} ${complaint}")
endif()

# Floors in tenths of a percent of one cell of a group's row in one section, each "label=floor".
function(check_floors section cell what)
  foreach(entry IN LISTS ARGN)
    string(REGEX MATCH "^([^=]+)=([0-9]+)$" matched "${entry}")
    set(label "${CMAKE_MATCH_1}")
    set(floor "${CMAKE_MATCH_2}")
    report_row_cells("${printed}" "${label}" cells "${section}")
    list(GET cells ${cell} rate)
    if(NOT rate MATCHES "^([0-9]+)\\.([0-9]) %$")
      message(FATAL_ERROR "${label}: not a rate: '${rate}'")
    endif()
    math(EXPR tenths "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
    if(tenths LESS floor)
      message(FATAL_ERROR "${label}: ${what} reads ${rate}, under its floor of ${floor} tenths")
    endif()
    message("${label}: ${what} ${rate} (floor ${floor} tenths)")
  endforeach()
endfunction()

# The tracing check's verdict (the ninth cell of a group row of the accuracy table).
check_floors("Accuracy" 8 "the tracing check"
  "basic hiragana=966" "dakuten and handakuten kana=968" "small kana=952" "basic katakana=944"
  "school-grade kanji=965" "JIS level-1 kanji=967")
