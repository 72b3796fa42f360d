# cmake -DESPEAK=… -DSOX=… -DLIST=<spoken.txt> -DOUT=<sound folder> -DWORK=<scratch folder> -P SpeakTexts.cmake
# Speaks every line of LIST (UTF-8, one text per line) with espeak-ng's Japanese voice into
# OUT/<text>.wav, peak-normalised by sox to -1 dBFS, 22.05 kHz 16-bit mono. Both programs give the
# same bytes for the same text (sox runs repeatable, without dither).
file(STRINGS "${LIST}" texts ENCODING UTF-8)
file(MAKE_DIRECTORY "${OUT}" "${WORK}")
foreach(text IN LISTS texts)
  if(text STREQUAL "")
    continue()
  endif()
  set(raw "${WORK}/espeak.wav")
  execute_process(COMMAND "${ESPEAK}" -v ja -s 120 -w "${raw}" -- "${text}"
                  RESULT_VARIABLE spoke ERROR_QUIET)
  if(NOT spoke EQUAL 0)
    message(FATAL_ERROR "espeak-ng could not speak '${text}'")
  endif()
  execute_process(COMMAND "${SOX}" -R -D "${raw}" -b 16 -c 1 -r 22050 "${WORK}/shaped.wav" norm -1
                  RESULT_VARIABLE shaped)
  if(NOT shaped EQUAL 0)
    message(FATAL_ERROR "sox could not shape the sound of '${text}'")
  endif()
  # Renamed into place, so an interrupted run leaves no half-written sound.
  file(RENAME "${WORK}/shaped.wav" "${OUT}/${text}.wav")
endforeach()
