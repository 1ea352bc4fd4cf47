#!/usr/bin/env bash
# scripts/releases on a small repository of its own: a release is main's last commit before a
# pause of 80 minutes, or a commit scripts/releases.list names; a list line that names no commit
# of main's first-parent history is refused, naming the line and why.
# usage: tst_releases.sh
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

repo=$WORK/repo
mkdir -p "$repo/scripts"
cp "$SRC/scripts/releases" "$repo/scripts/"
cd "$repo"
git init -q -b main
git config user.name test
git config user.email test@example.invalid
export GIT_AUTHOR_DATE GIT_COMMITTER_DATE
# commit <minutes after the first> <name>: prints the commit's id
commit() {
  GIT_COMMITTER_DATE="$((1700000000 + $1 * 60)) +0000"
  GIT_AUTHOR_DATE=$GIT_COMMITTER_DATE
  echo "$2" >"$2"
  git add "$2"
  git commit -q -m "$2"
  git rev-parse HEAD
}
c1=$(commit 0 one)
c2=$(commit 10 two)
c3=$(commit 100 three)   # 90 minutes after c2: c2 is a release
c4=$(commit 110 four)
git checkout -q -b side
s1=$(commit 112 side)
git checkout -q main
c5=$(commit 115 five)
GIT_COMMITTER_DATE="$((1700000000 + 116 * 60)) +0000" git merge -q --no-ff -m merge side
: "$c1" "$c3" "$c5"

# expect <case> <list text or -> <want rc> <want stdout> [<text stderr must hold>]
expect() {
  local name=$1 list=$2 want_rc=$3 want_out=$4 want_err=${5:-} rc=0
  if [ "$list" = - ]; then rm -f scripts/releases.list; else printf '%b' "$list" >scripts/releases.list; fi
  bash scripts/releases >"$WORK/out" 2>"$WORK/err" || rc=$?
  local out
  out=$(tr '\n' ' ' <"$WORK/out" | sed 's/ $//')
  if [ "$rc" -ne "$want_rc" ] || [ "$out" != "$want_out" ] ||
     { [ -n "$want_err" ] && ! grep -q -F -- "$want_err" "$WORK/err"; } ||
     { [ -z "$want_err" ] && [ -s "$WORK/err" ]; }; then
    echo "FAIL: $name: exit $rc (want $want_rc), printed \"$out\" (want \"$want_out\")"
    [ -n "$want_err" ] && echo "  wanted on stderr: $want_err"
    sed 's/^/  stderr: /' "$WORK/err"
    failed=1
    return
  fi
  echo "PASS: $name"
}

expect "no list: the commit before a pause" - 0 "$c2"
expect "a commit named by the list" "# named\n\n$c4\n" 0 "$c2 $c4"
expect "a list naming a commit with a note after it" "$c4  after a short pause\n" 0 "$c2 $c4"
expect "a list of comments alone" "# none yet\n" 0 "$c2"
expect "a list without a final line break" "$c4" 0 "$c2 $c4"
expect "a line that is no commit id" "$c4\nfour\n" 1 "" \
  'scripts/releases.list:2: "four" is not a commit id'
expect "an abbreviated id" "${c4:0:10}\n" 1 "" \
  "scripts/releases.list:1: \"${c4:0:10}\" is not a commit id"
expect "an id of no commit here" "# x\n0123456789abcdef0123456789abcdef01234567\n" 1 "" \
  "scripts/releases.list:2: 0123456789abcdef0123456789abcdef01234567 is not a commit of this repository"
expect "a commit merged from another branch" "$s1\n" 1 "" \
  "scripts/releases.list:1: $s1 is not a commit of main (its first-parent history)"
expect "every bad line named" "bad\n$c4\n$s1\n" 1 "" "scripts/releases.list:3: $s1"
# The releases by resources/db stop on a bad list as well.
printf 'bad\n' >scripts/releases.list
if bash scripts/releases --by-db >/dev/null 2>"$WORK/err" || ! grep -q 'releases.list:1:' "$WORK/err"; then
  echo "FAIL: --by-db went on past a bad list" && cat "$WORK/err"
  failed=1
else
  echo "PASS: --by-db stops on a bad list"
fi
exit $failed
