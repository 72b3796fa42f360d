# Runs the recognition report on a tiny engine folder with a handful of samples and checks its tables: a row for every
# group and the total, counts that add up, rates within 0-100 % and top-10 never below top-1,
# a speed and a model row for each engine column; a missing model folder must fail.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../ReportChecks.cmake")
set(models "${WORK}/models")
set(samples_per_character 2)
execute_process(COMMAND "${BUILDER}" --classes small --samples 12 --evaluate 0 --threads 2 --quiet
                        --kanjivg "${KANJIVG}" --out "${models}"
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the model builder failed: ${built}")
endif()
# The builder writes the offline classifier files (skipping a set whose stamp matches); the
# engine also needs its scoring models and online templates: the neutral test set provides them
# and the built files replace the set's own.
set(engine "${WORK}/engine")
write_neutral_models("${engine}")
file(GLOB built_files "${models}/*.res" "${models}/*.mmf")
# COPY_FILE, not file(COPY): that one keeps the source's time stamp cut to whole seconds and passes
# over a destination it takes for the same file, so a neutral file written in the same second as a
# built one could stay and leave the engine folder half built and half neutral.
foreach(built_file IN LISTS built_files)
  get_filename_component(name "${built_file}" NAME)
  file(COPY_FILE "${built_file}" "${engine}/${name}")
endforeach()

set(out "${WORK}/report.md")
file(REMOVE "${out}")
execute_process(COMMAND "${REPORT}" "${engine}" --classes small --samples ${samples_per_character} --per-group 4
                        --kanjivg "${KANJIVG}" --out "${out}" --confusions --quick-flicks
                RESULT_VARIABLE ran OUTPUT_VARIABLE printed)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the report failed: ${ran}")
endif()
file(READ "${out}" written)
if(NOT printed STREQUAL written)
  message(FATAL_ERROR "the printed table and the written file differ")
endif()

# The cells of the report's row that begins with `label`, in `var`; with a third argument, only in
# the section under that heading (the group rows stand in the summary and the accuracy table).
function(row_cells label var)
  report_row_cells("${written}" "${label}" cells ${ARGN})
  set(${var} "${cells}" PARENT_SCOPE)
endfunction()

function(rate_of cell var)
  if(NOT cell MATCHES "^([0-9]+)\\.[0-9] %$")
    message(FATAL_ERROR "not a rate: '${cell}'")
  endif()
  if(CMAKE_MATCH_1 GREATER 100)
    message(FATAL_ERROR "rate above 100 %: ${cell}")
  endif()
  string(REPLACE " %" "" value "${cell}")
  string(REPLACE "." "" value "${value}")  # tenths of a percent, comparable as integers
  set(${var} ${value} PARENT_SCOPE)
endfunction()

# Header: Group, Characters, Samples, then the global column and the tracing check column (each
# top-1, same-shape errors, verdict), the one-character call's column and the one-character
# recognizer column (each top-1, top-10, same-shape errors, verdict).
set(characters_total 0)
set(samples_total 0)
foreach(label "basic hiragana" "dakuten and handakuten kana" "small kana" "basic katakana" "school-grade kanji"
              "JIS level-1 kanji" "all")
  row_cells("${label}" cells "Accuracy")
  list(GET cells 1 characters)
  list(GET cells 2 samples)
  if(label STREQUAL "all")
    if(NOT characters EQUAL characters_total OR NOT samples EQUAL samples_total)
      message(FATAL_ERROR "the total row (${characters}, ${samples}) is not the sum (${characters_total}, ${samples_total})")
    endif()
  else()
    if(characters LESS 1 OR characters GREATER 4)
      message(FATAL_ERROR "${label}: ${characters} characters, asked for up to 4")
    endif()
    math(EXPR most "${characters} * ${samples_per_character}")
    if(samples LESS 1 OR samples GREATER most)
      message(FATAL_ERROR "${label}: ${samples} samples of ${characters} characters")
    endif()
    math(EXPR characters_total "${characters_total} + ${characters}")
    math(EXPR samples_total "${samples_total} + ${samples}")
  endif()
  list(GET cells 3 global_top1)
  list(GET cells 6 tracing_top1)
  list(GET cells 8 tracing_with)
  rate_of("${global_top1}" g1)
  rate_of("${tracing_top1}" t1)
  rate_of("${tracing_with}" tw)
  if(tw LESS t1)
    message(FATAL_ERROR "${label}: the tracing check's verdict ${tracing_with} below its top-1 ${tracing_top1}")
  endif()
  list(GET cells 9 handle_top1)
  list(GET cells 10 handle_top10)
  list(GET cells 12 handle_with)
  rate_of("${handle_top1}" h1)
  rate_of("${handle_top10}" h10)
  rate_of("${handle_with}" hw)
  if(h10 LESS h1 OR hw LESS h1)
    message(FATAL_ERROR "${label}: top-10 ${handle_top10} or verdict ${handle_with} below top-1 ${handle_top1}")
  endif()
  list(GET cells 13 recognizer_top1)
  list(GET cells 14 recognizer_top10)
  rate_of("${recognizer_top1}" r1)
  rate_of("${recognizer_top10}" r10)
  if(r10 LESS r1)
    message(FATAL_ERROR "${label}: one-character recognizer top-10 ${recognizer_top10} below top-1 ${recognizer_top1}")
  endif()
  # The summary: the tracing check's verdict beside the one-character call's, as in the table.
  row_cells("${label}" summary "The tracing check beside")
  list(GET summary 1 summary_samples)
  list(GET summary 2 summary_check)
  list(GET summary 3 summary_call)
  if(NOT summary_samples EQUAL samples OR NOT summary_check STREQUAL tracing_with
     OR NOT summary_call STREQUAL handle_with)
    message(FATAL_ERROR "${label}: the summary (${summary_samples}, ${summary_check}, ${summary_call}) is not the table's (${samples}, ${tracing_with}, ${handle_with})")
  endif()
  # Across the placements: every sample, right everywhere no more often than at the worst
  # placement, which is no better than the best.
  row_cells("${label}" placed "The tracing check across")
  list(GET placed 1 placed_samples)
  list(GET placed 2 placed_everywhere)
  list(GET placed 3 placed_changed)
  list(GET placed 4 placed_worst)
  list(GET placed 5 placed_best)
  rate_of("${placed_everywhere}" pe)
  rate_of("${placed_changed}" pc)
  rate_of("${placed_worst}" pw)
  rate_of("${placed_best}" pb)
  math(EXPR spread "${pb} - ${pw}")
  if(NOT placed_samples EQUAL samples OR pe GREATER pw OR pw GREATER pb OR spread GREATER pc)
    message(FATAL_ERROR "${label}: across the placements ${placed}")
  endif()
  # Mouse ink: as many samples as the generator's, both verdicts rates.
  row_cells("${label}" mouse "Mouse ink")
  list(GET mouse 1 mouse_samples)
  list(GET mouse 2 mouse_check)
  list(GET mouse 3 mouse_call)
  rate_of("${mouse_check}" mc)
  rate_of("${mouse_call}" ml)
  if(NOT mouse_samples EQUAL samples)
    message(FATAL_ERROR "${label}: ${mouse_samples} mouse-ink samples, ${samples} of the generator")
  endif()
  # Short marks flicked: of the group's samples those with a mark, each with one at least, both
  # verdicts rates.
  row_cells("${label}" flicks "Short marks written as a quick flick")
  list(GET flicks 1 flick_samples)
  list(GET flicks 2 flick_marks)
  if(flick_samples GREATER samples OR flick_marks LESS flick_samples)
    message(FATAL_ERROR "${label}: ${flick_samples} samples with ${flick_marks} short marks of ${samples}")
  endif()
  if(flick_samples GREATER 0)
    list(GET flicks 5 flick_check)
    list(GET flicks 6 flick_call)
    foreach(pair "${flick_check}" "${flick_call}")
      string(REPLACE " / " ";" rates "${pair}")
      foreach(rate IN LISTS rates)
        rate_of("${rate}" unused)
      endforeach()
    endforeach()
  endif()
endforeach()
row_cells("dakuten and handakuten kana" dakuten_flicks "Short marks written as a quick flick")
list(GET dakuten_flicks 1 dakuten_flick_samples)
if(dakuten_flick_samples LESS 1)
  message(FATAL_ERROR "no dakuten kana sample has a short mark: ${dakuten_flicks}")
endif()

foreach(column "Velmora \\(global family\\)" "Velmora \\(tracing check\\)" "Velmora \\(one-character call\\)" "one-character recognizer" "offline classifier")
  row_cells("${column}" speed)
  list(GET speed 1 timed)
  if(NOT timed EQUAL samples_total)
    message(FATAL_ERROR "speed row ${column} timed ${timed} samples of ${samples_total}")
  endif()
endforeach()
if(NOT written MATCHES "## All top-1 errors\n")
  message(FATAL_ERROR "--confusions gave no list of the top-1 errors")
endif()
row_cells("Velmora" model)
list(GET model 2 megabytes)
if(NOT megabytes MATCHES "^[0-9]+\\.[0-9][0-9]$" OR megabytes STREQUAL "0.00")
  message(FATAL_ERROR "model size '${megabytes}'")
endif()

# The boxed-path explanation runs the same samples through the engine's own classes: its verdict
# per group must be the report's tracing check verdict, and --all explains every sample.
execute_process(COMMAND "${EXPLAIN}" "${engine}" --classes small --samples ${samples_per_character} --per-group 4
                        --kanjivg "${KANJIVG}" --all
                RESULT_VARIABLE explained OUTPUT_VARIABLE explanation)
if(NOT explained EQUAL 0)
  message(FATAL_ERROR "the boxed-path explanation failed: ${explained}")
endif()
string(REPLACE "\n" ";" explanation_lines "${explanation}")
foreach(label "basic hiragana" "dakuten and handakuten kana" "small kana" "basic katakana" "school-grade kanji"
              "JIS level-1 kanji")
  row_cells("${label}" cells "Accuracy")
  list(GET cells 2 samples)
  list(GET cells 8 tracing_with)
  set(explained_samples 0)
  foreach(line IN LISTS explanation_lines)
    if(line MATCHES "^${label} .+: tracing ")
      math(EXPR explained_samples "${explained_samples} + 1")
    endif()
  endforeach()
  report_row_cells("${explanation}" "${label}" explained_cells)
  list(GET explained_cells 1 explained_count)
  list(GET explained_cells 2 explained_verdict)
  if(NOT explained_count EQUAL samples OR NOT explained_samples EQUAL samples)
    message(FATAL_ERROR "${label}: the explanation counts ${explained_count} samples and explains ${explained_samples}, the report ${samples}")
  endif()
  if(NOT explained_verdict STREQUAL tracing_with)
    message(FATAL_ERROR "${label}: the explanation reads ${explained_verdict}, the tracing check ${tracing_with}")
  endif()
endforeach()

# The online scale sweep: at the factor 1 it weighs the scores as the models do, so its check and
# one-character figures are the report's tracing check verdict and one-character recognizer verdict.
execute_process(COMMAND "${EXPLAIN}" "${engine}" --classes small --samples ${samples_per_character} --per-group 4
                        --kanjivg "${KANJIVG}" --online-factors 0.5,1
                RESULT_VARIABLE swept OUTPUT_VARIABLE sweep)
if(NOT swept EQUAL 0)
  message(FATAL_ERROR "the online scale sweep failed: ${swept}")
endif()
foreach(label "basic hiragana" "dakuten and handakuten kana" "small kana" "basic katakana" "school-grade kanji"
              "JIS level-1 kanji")
  row_cells("${label}" cells "Accuracy")
  list(GET cells 2 samples)
  list(GET cells 8 tracing_with)
  list(GET cells 16 recognizer_with)
  report_row_cells("${sweep}" "${label}" swept_cells)
  list(GET swept_cells 1 swept_samples)
  list(GET swept_cells 5 swept_check)
  list(GET swept_cells 6 swept_call)
  if(NOT swept_samples EQUAL samples OR NOT swept_check STREQUAL tracing_with OR NOT swept_call STREQUAL recognizer_with)
    message(FATAL_ERROR "${label}: at the factor 1 the sweep reads ${swept_samples} samples, ${swept_check} and ${swept_call}; the report ${samples}, ${tracing_with} and ${recognizer_with}")
  endif()
endforeach()

# The small-form table: a row per kana pair of the set and the mean over them.
execute_process(COMMAND "${EXPLAIN}" "${engine}" --classes small --samples 4 --kanjivg "${KANJIVG}" --small-forms
                RESULT_VARIABLE separated OUTPUT_VARIABLE separation)
if(NOT separated EQUAL 0 OR NOT separation MATCHES "\\| ゃ \\| や \\| 8 \\| [0-9.]+ % \\| [0-9.]+ % \\|"
   OR NOT separation MATCHES "\\| all pairs \\(mean\\) \\|")
  message(FATAL_ERROR "the small-form table is not there: ${separated} ${separation}")
endif()

execute_process(COMMAND "${REPORT}" "${WORK}/no-such-folder" --classes small --samples 1 --per-group 1 --kanjivg "${KANJIVG}"
                RESULT_VARIABLE missing ERROR_VARIABLE complaint OUTPUT_QUIET)
if(missing EQUAL 0 OR NOT complaint MATCHES "do not load|cannot use")
  message(FATAL_ERROR "a missing model folder gave ${missing}: ${complaint}")
endif()
