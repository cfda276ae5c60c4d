#!/usr/bin/env bash
# Runs one test program on a virtual display of its own. Test processes run side
# by side; on a shared display one test's window (or its pointer moves) takes the
# keyboard focus from another's, and a level that loses focus pauses itself.
set -u
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;   # listing the tests needs no display
esac

ready=$(mktemp)
# -displayfd picks a free display number without races and reports it when ready.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 1 200); do
  [ -s "$ready" ] && break
  sleep 0.05
done
if [ ! -s "$ready" ]; then
  echo "with-display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  rm -f "$ready"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$ready")"
rm -f "$ready"

"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
