#!/usr/bin/env bash
# The release history (resources/db/shipped-releases.txt, shipped-tables.txt and
# resources/report-shipped.txt) is what the sources of every release give: the check passes on
# the files committed, and fails, naming the file, on a history that is stale: one release's
# row changed, a file as it was committed before its last change (written from earlier
# sources), a column taken from one release's tables, a template version left out.
# usage: tst_shippedhistory.sh <spadesk-mkdb>
# Prints "SKIP: …" (the test is then skipped) where the sources carry no history of their own.
set -euo pipefail
MKDB=$(realpath "$1")
cd "$(dirname "$0")/../.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1 || [ "$(git rev-parse --show-toplevel)" != "$PWD" ]; then
  echo "SKIP: the sources are no git checkout of their own"
  exit 0
fi
if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  echo "SKIP: a shallow clone lacks the releases"
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The releases' sources are built once for every case.
export SHIPPED_BUILDS=$WORK/builds
mkdir -p "$SHIPPED_BUILDS"
FILES="resources/db/shipped-releases.txt resources/db/shipped-tables.txt resources/report-shipped.txt"
failed=0

# A root holding the committed history; the case's change is made to it by the caller.
fresh() {
  rm -rf "$WORK/root"
  for f in $FILES; do
    mkdir -p "$WORK/root/$(dirname "$f")"
    cp "$f" "$WORK/root/$f"
  done
}

# expect <case> pass|<file the check must name>
expect() {
  local name=$1 want=$2 rc=0
  bash scripts/shipped-history --check "$MKDB" "$WORK/root" >"$WORK/out" 2>&1 || rc=$?
  if [ "$want" = pass ]; then
    if [ $rc -ne 0 ]; then
      echo "FAIL: $name: the check failed" && cat "$WORK/out"
      failed=1
      return
    fi
  elif [ $rc -eq 0 ] || ! grep -q -F "$want is not what the releases' sources give" "$WORK/out"; then
    echo "FAIL: $name: the check did not name $want (exit $rc)" && cat "$WORK/out"
    failed=1
    return
  fi
  echo "PASS: $name"
}

# Replaces the first line matching the awk condition with what the awk program makes of it.
edit_first() {
  local file=$WORK/root/$1 cond=$2 action=$3
  awk -F'\t' -v OFS='\t' "!done && ($cond) { $action; done = 1 } { print }" "$file" >"$file.new"
  cmp -s "$file" "$file.new" && { echo "FAIL: nothing in $1 matches $cond"; failed=1; }
  mv "$file.new" "$file"
}

start=$(date +%s)
fresh
expect "the committed history" pass
echo "(the check of the committed history took $(($(date +%s) - start)) s)"

# A release's version of a row holding another value than its sources give.
fresh
edit_first resources/db/shipped-releases.txt '$1 == "row" && NF > 4' '$NF = $NF "x"'
expect "one release's row changed" resources/db/shipped-releases.txt

# The history as committed before its last change: written from the sources of that day.
fresh
for f in resources/db/shipped-releases.txt resources/db/shipped-tables.txt; do
  for c in $(git log --format=%H -- "$f"); do
    if ! git show "$c:$f" | cmp -s - "$f"; then
      git show "$c:$f" >"$WORK/root/$f"
      break
    fi
  done
done
expect "written from earlier sources" resources/db/shipped-releases.txt

# A release's tables without one of their columns.
fresh
edit_first resources/db/shipped-tables.txt '$1 == "columns" && split($3, c, " ") > 1' 'sub(/ [^ ]+$/, "", $3)'
expect "a column taken from a release's tables" resources/db/shipped-tables.txt

# A version of a template a release shipped left out.
fresh
edit_first resources/report-shipped.txt '$0 !~ /^#/' '$0 = "# " $0'
expect "a template version left out" resources/report-shipped.txt

exit $failed
