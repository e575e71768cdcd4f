# The save file: what is not a regular file is never touched, a file that cannot be written
# is still read, and a lock held by another program never stalls a frame nor loses a change.
# A refused or unwritable save is no reason to stop playing: these runs exit 0 with the
# session in memory and one line saying that progress will not be kept.

add_executable(save_lock_holder ${CMAKE_CURRENT_LIST_DIR}/save_lock_holder.cpp)
target_link_libraries(save_lock_holder PRIVATE SQLite::SQLite3)

# save_case(NAME RUNNER FRAGMENT ALSO AFTER SETUP ARGS...): a robust_case run through RUNNER
# (the game itself or a wrapper around it), that must also print ALSO and after which the
# shell command AFTER must hold ("true" for nothing).
function(save_case name runner fragment also after setup)
  add_test(NAME app.robust.${name}
    COMMAND sh -c "\"$0\" \"$@\" > ${name}.log; s=$?; cat ${name}.log; [ $s = 0 ] && grep -qF -- '${also}' ${name}.log && ${after}"
            ${CMAKE_CURRENT_LIST_DIR}/run_case.sh ${runner} ${INKFLOW_ASSETS_DIR}
            ${name} 0 ${fragment} ${setup} ${ARGN})
  set_tests_properties(app.robust.${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

set(game $<TARGET_FILE:inkflow>)
set(holder $<TARGET_FILE:save_lock_holder>)
set(save_run --headless --frames 30 --assets @ASSETS@ --seed 1)
# Stored progress a player would recognise: not the first play, and not the first-play
# 100 coins. Written by the holder tool, which releases its lock at once.
set(make_save "${holder} --release-on - --before 'PRAGMA journal_mode=WAL' --before 'CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)' --before \"INSERT INTO settings VALUES('IsFirstPlayGame', 1, 1, NULL), ('Coin', 1, 777, NULL), ('MaxLevel', 1, 3, NULL)\"")
set(not_kept "progress will not be saved this session")
set(kept_not "progress will not be kept this session")

save_case(save_is_a_folder ${game} "it is a folder, not a regular file" ${not_kept} true
  "mkdir save.db && touch save.db/keep"
  ${save_run} --save @DIR@/save.db)
save_case(save_is_a_link_to_a_folder ${game} "it is a symbolic link to a folder" ${not_kept} true
  "mkdir real && ln -s real save.db"
  ${save_run} --save @DIR@/save.db)
# Devices, checked afterwards to be the devices they were, with nothing put beside them.
foreach(device null full)
  save_case(save_is_dev_${device} ${game} "it is a character device, not a regular file"
    ${not_kept} "test -c /dev/${device} && ! ls /dev | grep -q 'corrupt\\|analytics'"
    - ${save_run} --save /dev/${device})
endforeach()

# Read-only saves, played as an ordinary user so that the permissions hold even for root:
# the stored coins show, not the first-play 100.
set(as_user ${CMAKE_CURRENT_LIST_DIR}/save_as_user.sh)
save_case(save_read_only_file ${as_user} "\"coins\":777" ${kept_not} true
  "chmod 777 . && ${make_save} save.db -- true && chmod 444 save.db"
  ${game} ${save_run} --save @DIR@/save.db)
save_case(save_read_only_folder ${as_user} "\"coins\":777" ${kept_not} true
  "mkdir ro && ${make_save} ro/save.db -- true && chmod 444 ro/save.db && chmod 555 ro"
  ${game} ${save_run} --save @DIR@/ro/save.db)

# Locked by another program when the game starts, in the journal mode where that lock keeps
# even readers out: the stored progress is still read.
save_case(save_locked_at_start ${holder} "\"coins\":777" "is locked by another program" true
  "${make_save} save.db -- true"
  --before "PRAGMA journal_mode=DELETE" --release-on "\"coins\"" @DIR@/save.db --
  ${game} ${save_run} --save @DIR@/save.db)

# Locked while the frames run: released once the game reports the lock (a later frame
# saves), or only once the frames are over (the last save at exit waits for it).
add_test(NAME app.robust.save_locked_during_run
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/save_lock_case.sh ${game} ${INKFLOW_ASSETS_DIR} ${holder}
          "database is locked")
add_test(NAME app.robust.save_locked_until_exit
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/save_lock_case.sh ${game} ${INKFLOW_ASSETS_DIR} ${holder}
          "\"hadProgress\"")
