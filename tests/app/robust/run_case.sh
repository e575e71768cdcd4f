#!/bin/sh
# One bad-input case against the game: a fresh folder with a copy of the assets, a setup
# command that spoils something, the game run with a time limit, then its exit status and
# what it printed checked. A case passes only with the exact status (never a signal,
# never the time limit) and the message fragment somewhere in stdout or stderr.
#
# run_case.sh GAME ASSETS NAME STATUS FRAGMENT SETUP [GAME ARGS...]
#   SETUP runs in the case folder with $ASSETS naming the copy; "-" for none.
#   In GAME ARGS, @ASSETS@ and @DIR@ stand for the copy and the case folder.
set -u
game=$1 source_assets=$2 name=$3 want_status=$4 fragment=$5 setup=$6
shift 6
dir="${TMPDIR:-/tmp}/inkflow-case-$name-$$"
rm -rf "$dir"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
cp -r "$source_assets" "$dir/assets"
cd "$dir" || exit 99
export ASSETS="$dir/assets"
if [ "$setup" != "-" ]; then
  sh -c "$setup" || { echo "case $name: setup failed"; exit 99; }
fi
args=""
for a in "$@"; do
  a=$(printf '%s' "$a" | sed "s|@ASSETS@|$ASSETS|g; s|@DIR@|$dir|g")
  args="$args '$a'"
done
eval "timeout -k 5 ${CASE_SECONDS:-60} \"\$game\" $args" > out.txt 2> err.txt
status=$?
cat out.txt err.txt | tail -n 20
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "case $name: still running after ${CASE_SECONDS:-60} s"
  exit 1
fi
if [ "$status" != "$want_status" ]; then
  echo "case $name: exit status $status, wanted $want_status"
  exit 1
fi
if [ -n "$fragment" ] && ! grep -qF -- "$fragment" out.txt err.txt; then
  echo "case $name: no \"$fragment\" in the output"
  exit 1
fi
echo "case $name: status $status as wanted"
exit 0
