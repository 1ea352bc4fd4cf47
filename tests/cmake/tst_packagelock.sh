#!/usr/bin/env bash
# scripts/package-lock (scripts/setup-deps): waits while another process holds a package lock,
# saying so, goes on at once when none is held, and gives up, saying so, after its time.
# usage: tst_packagelock.sh
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$WORK"' EXIT
failed=0
source "$SRC/scripts/package-lock"
PACKAGE_LOCKS=("$WORK/missing-lock" "$WORK/lock")
: >"$WORK/lock"

# hold <seconds>: another process takes the lock as dpkg does (fcntl) and keeps it that long.
hold() {
  rm -f "$WORK/held"
  python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "w")
fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[3]))' "$WORK/lock" "$WORK/held" "$1" &
  holder=$!
  while [ ! -e "$WORK/held" ]; do sleep 0.1; done
}

fail() { echo "FAIL: $1"; sed 's/^/  /' "$WORK/out"; failed=1; }

start=$SECONDS
if ! package_lock_wait >"$WORK/out" 2>&1 || [ -s "$WORK/out" ] || [ $((SECONDS - start)) -gt 1 ]; then
  fail "no lock held: went on at once, silently"
else
  echo "PASS: no lock held"
fi

hold 3
start=$SECONDS
rc=0
package_lock_wait >"$WORK/out" 2>&1 || rc=$?
if [ $rc -ne 0 ] || [ $((SECONDS - start)) -lt 2 ] ||
   ! grep -q "^setup-deps: waiting for another package install to finish (held by $holder (python3))" "$WORK/out"; then
  fail "a held lock: waited for it, naming its holder (exit $rc after $((SECONDS - start)) s)"
else
  echo "PASS: a held lock is waited for"
fi
wait "$holder" || true
holder=""

hold 30
rc=0
PACKAGE_LOCK_TIMEOUT=1 package_lock_wait >"$WORK/out" 2>&1 || rc=$?
if [ $rc -eq 0 ] || ! grep -q "still holds the package lock after 1 s" "$WORK/out"; then
  fail "a lock held past the time: gave up, saying so (exit $rc)"
else
  echo "PASS: a lock held too long"
fi
exit $failed
