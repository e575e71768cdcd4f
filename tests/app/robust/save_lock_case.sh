#!/bin/sh
# Another program holds the save's write lock while 300 headless frames run. The frames
# must not wait for it; the changes stay pending and are written once the lock is gone,
# either at a later frame or by the last save at exit. Afterwards every value the run ends
# with is in the file, and the file passes SQLite's integrity check.
#
# save_lock_case.sh GAME ASSETS HOLDER RELEASE_ON
#   RELEASE_ON: the text in the game's output at which the holder lets go of the lock.
set -u
game=$1 assets=$2 holder=$3 release_on=$4
dir="${TMPDIR:-/tmp}/inkflow-save-lock-$$"
rm -rf "$dir"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 99
save="$dir/save.db"

fail() {
  echo "save lock case: $*"
  exit 1
}

# A save of the game's own making, emptied while the lock is taken, so the locked run
# starts as a first play and has a handful of changes to make.
timeout 60 "$game" --headless --frames 1 --save "$save" --assets "$assets" --seed 1 \
  > first.txt 2>&1 || { cat first.txt; fail "the first run failed"; }
timeout -k 5 120 "$holder" --before "DELETE FROM settings" --release-on "$release_on" --dump \
  "$save" -- "$game" --headless --frames 300 --save "$save" --assets "$assets" --seed 1 > out.txt
status=$?
cat out.txt
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "database is locked" out.txt || fail "the run never met the lock"
grep -q "released the lock" out.txt || fail "the lock was not released"
! grep -q "they are lost" out.txt || fail "changes were given up"
grep -qx "integrity ok" out.txt || fail "the file fails its integrity check"
grep -qx "row IsFirstPlayGame=1" out.txt || fail "IsFirstPlayGame is not in the file"

progress=$(grep '^{"save"' out.txt) || fail "no progress line"
for pair in coins=Coin maxLevel=MaxLevel energy=Energy pencil=PencilUseId \
  loginStreak=ContinuousEnterGameDays lastStart=LastEnterGameTime; do
  field=${pair%%=*} key=${pair#*=}
  value=$(printf '%s\n' "$progress" | sed -n "s/.*\"$field\":\"\{0,1\}\([^,\"}]*\).*/\1/p")
  [ -n "$value" ] || fail "no $field in the progress line"
  grep -qxF "row $key=$value" out.txt || fail "$key=$value (the run's $field) is not in the file"
done
echo "save lock case: every change is in the file"
