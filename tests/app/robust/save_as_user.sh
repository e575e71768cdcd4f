#!/bin/sh
# save_as_user.sh GAME [ARGS...]: runs the game as an ordinary user, so that file
# permissions apply (as root a read-only file is still writable), then gives the case
# folder back its write bits so it can be cleaned up. Exits with the game's status.
game=$1
shift
status=0
if [ "$(id -u)" = 0 ]; then
  # The build folder may sit where that user cannot reach (a checkout under /root), so the
  # game runs from a copy in the case folder, which the case has opened to everyone.
  cp "$game" ./game-as-user && chmod 755 ./game-as-user
  setpriv --reuid=65534 --regid=65534 --clear-groups -- ./game-as-user "$@" || status=$?
else
  "$game" "$@" || status=$?
fi
chmod -R u+w . 2>/dev/null
exit $status
