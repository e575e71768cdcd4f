# Scripts handed to --script, and the runs they drive.
robust_case(script_is_a_folder 2 "it is a folder" "mkdir folder.script"
  --headless --level 1 --script @DIR@/folder.script --save @DIR@/save.db --assets @ASSETS@)
# A file that cannot be opened. (A dangling link rather than chmod 000: as root the
# permission bits do not stop a read.)
robust_case(script_cannot_be_opened 2 "cannot read the script" "ln -s nowhere gone.script"
  --headless --level 1 --script @DIR@/gone.script --save @DIR@/save.db --assets @ASSETS@)
# A device would be read for ever.
robust_case(script_is_a_device 2 "not a regular file" "-"
  --headless --level 1 --script /dev/zero --save @DIR@/save.db --assets @ASSETS@)
robust_case(script_coordinates_1e30 2 "line 2: the position 1e30 is out of range"
  "printf '0.1 down 0 0\\n0.2 move 1e30 1e30\\n0.3 up 0 0\\n' > far.script"
  --headless --level 1 --script @DIR@/far.script --save @DIR@/save.db --assets @ASSETS@)
robust_case(script_event_at_1e9_seconds 2 "line 2: the time 1e9 is past"
  "printf '0.1 down 0 0\\n1e9 up 0 0\\n' > late.script"
  --headless --level 1 --script @DIR@/late.script --save @DIR@/save.db --assets @ASSETS@)
robust_case(script_time_infinite 2 "line 1: expected a time"
  "printf 'inf down 0 0\\n' > inf.script"
  --headless --level 1 --script @DIR@/inf.script --save @DIR@/save.db --assets @ASSETS@)
# The same bound holds for the wait after the last event.
robust_case(max_seconds_1e9 2 "--max-seconds needs a number of seconds above 0 and at most 3600"
  "printf '0.1 down 0 0\\n' > short.script"
  --headless --level 1 --script @DIR@/short.script --max-seconds 1e9 --save @DIR@/save.db
  --assets @ASSETS@)
robust_case(max_seconds_infinite 2 "--max-seconds needs" "printf '0.1 down 0 0\\n' > short.script"
  --headless --level 1 --script @DIR@/short.script --max-seconds inf --save @DIR@/save.db
  --assets @ASSETS@)

# A recording of input at times off the frame grid replays to the same line, hash included.
add_test(NAME app.recording_replays_odd_times
  COMMAND sh -c "\"$0\" --headless --level 1 --script \"$1\" --record odd-recorded.script --save odd-a.db > odd-a.txt && \"$0\" --headless --level 1 --script odd-recorded.script --save odd-b.db > odd-b.txt && grep -q '\"won\":true' odd-a.txt && cmp odd-a.txt odd-b.txt"
          $<TARGET_FILE:inkflow> ${CMAKE_SOURCE_DIR}/tests/data/scripts/level1-odd-times.script)
set_tests_properties(app.recording_replays_odd_times PROPERTIES
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# SIGTERM and SIGINT end every mode within a few seconds: the frame finishes, the save
# commits, and the exit status is 128 + the signal's number. Each row: name, signal,
# status, what the run must have printed, then the game's mode arguments. The signal goes
# once the save file exists (the handlers are in place by then) and the run is under way.
set(signal_runs
  "level_term|TERM|143|\"end\":\"stopped\"|--level 1 --script long.script"
  "level_int|INT|130|\"end\":\"stopped\"|--level 1 --script long.script"
  "menu_term|TERM|143|\"hadProgress\"|"
  "validate_int|INT|130||--validate-levels")
foreach(row ${signal_runs})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 signal)
  list(GET row 2 status)
  list(GET row 3 printed)
  list(GET row 4 mode)
  add_test(NAME app.robust.signal_${name}
    COMMAND sh -c "
      dir=$(mktemp -d \"\${TMPDIR:-/tmp}/inkflow-signal-XXXXXX\") && cd \"$dir\" || exit 99
      trap 'rm -rf \"$dir\"' EXIT
      printf '3000 up 0 0\\n' > long.script
      \"$0\" --headless ${mode} --max-seconds 600 --save save.db > out.txt 2> err.txt &
      pid=$!
      i=0; while [ ! -e save.db ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done
      sleep 1
      kill -${signal} $pid
      i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done
      if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo 'still running 5 s after SIG${signal}'; exit 1; fi
      wait $pid; status=$?
      cat out.txt err.txt | tail -n 5
      [ $status -eq ${status} ] || { echo \"exit status $status, wanted ${status}\"; exit 1; }
      [ -z '${printed}' ] || grep -qF -- '${printed}' out.txt || { echo 'no ${printed} in the output'; exit 1; }
      \"$0\" --headless --frames 1 --save save.db | grep -q '\"hadProgress\":true' || { echo 'the save did not commit'; exit 1; }
      echo 'stopped by SIG${signal} with status ${status}'"
    $<TARGET_FILE:inkflow>)
  set_tests_properties(app.robust.signal_${name} PROPERTIES TIMEOUT 60)
endforeach()
