# cmake -DESPEAK=… -DSOX=… -DLIST=<spoken.txt> -DOUT=<sound folder> -DWORK=<scratch folder> -P SpeakTexts.cmake
# Speaks every line "<file text><TAB><what it says>" of LIST (UTF-8) with espeak-ng's Japanese
# voice into OUT/<file text>.wav, peak-normalised by sox to -1 dBFS, 22.05 kHz 16-bit mono. Both
# programs give the same bytes for the same text (sox runs repeatable, without dither).
file(STRINGS "${LIST}" lines ENCODING UTF-8)
file(MAKE_DIRECTORY "${OUT}" "${WORK}")
foreach(line IN LISTS lines)
  string(FIND "${line}" "\t" tab)
  if(tab LESS 1)
    if(NOT line STREQUAL "")
      message(FATAL_ERROR "spoken list line without a file text and a tab: '${line}'")
    endif()
    continue()
  endif()
  string(SUBSTRING "${line}" 0 ${tab} name)
  math(EXPR said_at "${tab} + 1")
  string(SUBSTRING "${line}" ${said_at} -1 said)
  set(raw "${WORK}/espeak.wav")
  execute_process(COMMAND "${ESPEAK}" -v ja -s 120 -w "${raw}" -- "${said}"
                  RESULT_VARIABLE spoke ERROR_QUIET)
  if(NOT spoke EQUAL 0)
    message(FATAL_ERROR "espeak-ng could not speak '${said}'")
  endif()
  execute_process(COMMAND "${SOX}" -R -D "${raw}" -b 16 -c 1 -r 22050 "${WORK}/shaped.wav" norm -1
                  RESULT_VARIABLE shaped)
  if(NOT shaped EQUAL 0)
    message(FATAL_ERROR "sox could not shape the sound of '${said}'")
  endif()
  # Renamed into place, so an interrupted run leaves no half-written sound.
  file(RENAME "${WORK}/shaped.wav" "${OUT}/${name}.wav")
endforeach()
