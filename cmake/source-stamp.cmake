# Writes the header that names the sources the program is built from: the time (UTC, seconds
# since 1970) and the id of their last commit, which order the program's versions
# (src/data/ProgramVersion.h). Run at every build; the header is written only when it changes,
# so that nothing is compiled again for a build of the same commit. Sources without their git
# history give an empty stamp: such a program does not know its version.
# usage: cmake -DSOURCE_DIR=<sources> -DOUT=<header> -P source-stamp.cmake
set(time "")
set(commit "")
execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 "--format=%ct %H"
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(NOT failed AND stamp MATCHES "^([0-9]+) ([0-9a-f]+)$")
  set(time "${CMAKE_MATCH_1}")
  string(SUBSTRING "${CMAKE_MATCH_2}" 0 10 commit)
endif()
set(text "// Written by cmake/source-stamp.cmake at each build.\n#define SPADESK_SOURCE_TIME \"${time}\"\n#define SPADESK_SOURCE_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
