#!/usr/bin/env bash
# scripts/check-includes on a small project of its own, built as the test build is (a
# precompiled header, a unity batch): a file or a header changed since a commit that uses a
# name only the precompiled header or a file before it declares is named; changes that include
# what they use pass.
# usage: tst_checkincludes.sh <c++ compiler>
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
CXX=${1:-c++}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0

P=$WORK/project
mkdir -p "$P/scripts" "$P/src/names"
cp "$SRC/scripts/check-includes" "$P/scripts/"
cd "$P"
cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(fixture CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_compile_options(-Wall -Wextra -Werror)
add_library(names STATIC src/names/Name.cpp src/names/Count.cpp)
target_include_directories(names PUBLIC src/names)
target_precompile_headers(names PRIVATE <string> <vector>)
set_target_properties(names PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
EOF
cat >src/names/Name.h <<'EOF'
#pragma once
#include <string>
std::string Name();
EOF
cat >src/names/Name.cpp <<'EOF'
#include "Name.h"
std::string Name() { return "name"; }
EOF
cat >src/names/Count.cpp <<'EOF'
#include "Name.h"
#include <vector>
int Count() { return static_cast<int>(std::vector<int>(Name().size()).size()); }
EOF
git init -q -b main
git config user.name test
git config user.email test@example.invalid
git add -A
git commit -q -m release
release=$(git rev-parse HEAD)

# build: the project as it stands, as the test build is built before the check runs.
build() {
  cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER="$CXX" >"$WORK/build.log" 2>&1 &&
    cmake --build build >>"$WORK/build.log" 2>&1 || { cat "$WORK/build.log"; return 1; }
}

# expect <case> pass|<file the check must name>: after the case's change to the sources.
expect() {
  local name=$1 want=$2 rc=0
  if ! build; then
    echo "FAIL: $name: the fixture does not build"
    failed=1
  else
    python3 scripts/check-includes build -j 2 --since "$release" >"$WORK/out" 2>&1 || rc=$?
    if [ "$want" = pass ] && [ $rc -ne 0 ]; then
      echo "FAIL: $name: the check failed" && cat "$WORK/out"
      failed=1
    elif [ "$want" != pass ] && { [ $rc -eq 0 ] || ! grep -q "^  $want\$" "$WORK/out"; }; then
      echo "FAIL: $name: the check did not name $want (exit $rc)" && cat "$WORK/out"
      failed=1
    else
      echo "PASS: $name"
    fi
  fi
  git checkout -q -- src
}

expect "nothing changed" pass

# A header that stops including what it uses: the precompiled header still declares it for
# every file of the build, and no file that includes it changed.
sed -i '/#include <string>/d' src/names/Name.h
expect "a header using a name only the precompiled header declares" src/names/Name.h

sed -i 's|^std::string Name();|std::string Name(); // the name|' src/names/Name.h
expect "a changed header that includes what it uses" pass

sed -i '/#include <vector>/d' src/names/Count.cpp
expect "a file using a name only the precompiled header declares" src/names/Count.cpp

# A header added since, using names it does not include: the file including it includes them
# before it, so only the header alone fails.
printf '#pragma once\nusing Names = std::vector<std::string>;\n' >src/names/Names.h
git add -N src/names/Names.h
printf '#include "Names.h"\n' >>src/names/Count.cpp
expect "a new header" src/names/Names.h
git reset -q
rm -f src/names/Names.h

exit $failed
