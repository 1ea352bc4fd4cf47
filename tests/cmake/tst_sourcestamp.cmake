# The version a build takes from its sources (cmake/source-stamp.cmake): a source archive made
# by `git archive` of this repository's HEAD, unpacked in a folder inside another repository
# (whose last commit is of 2030) and in one inside none, names HEAD's commit and time; so does
# the checkout when git takes it for another user's. Sources without a version name none, also
# inside that other repository, nor beside a .git file naming another repository; a worktree
# and a submodule name their own commit.
# usage: cmake -DSOURCE_DIR=<sources> -DWORK=<scratch folder> -P tst_sourcestamp.cmake
# Prints "SKIP: …" (the test is then skipped) where the sources are no git checkout of their own.
cmake_minimum_required(VERSION 3.20)
set(stamp_script "${CMAKE_CURRENT_LIST_DIR}/../../cmake/source-stamp.cmake")

function(skip why)
  message("SKIP: ${why}")
endfunction()

function(must_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "${ARGN}: ${failed}\n${out}${err}")
  endif()
endfunction()

# The stamp the script writes for the sources, as "<time> <commit>"; ENV names variables of the
# script's environment, SWITCH git's own test switches handed to the script.
function(stamp_of dir out_var)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ENV;SWITCH")
  set(header "${WORK}/stamp.h")
  file(REMOVE "${header}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${arg_ENV} ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -DOUT=${header}
                          "-DSPADESK_STAMP_GIT_ENV=${arg_SWITCH}" -P ${stamp_script}
                  RESULT_VARIABLE failed ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "source-stamp.cmake failed on ${dir}: ${err}")
  endif()
  file(READ "${header}" text)
  string(REGEX MATCH "SPADESK_SOURCE_TIME \"([0-9]*)\"" _ "${text}")
  set(time "${CMAKE_MATCH_1}")
  string(REGEX MATCH "SPADESK_SOURCE_COMMIT \"([0-9a-f]*)\"" _ "${text}")
  set(${out_var} "${time} ${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The stamp the last commit of the repository of dir makes: "<time> <commit>".
function(head_of dir out_var)
  execute_process(COMMAND ${GIT} -c safe.directory=* -C ${dir} log -1 "--format=%ct %H" OUTPUT_VARIABLE head
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "^[0-9]+ " time "${head}")
  string(LENGTH "${time}" length)
  string(SUBSTRING "${head}" ${length} 10 commit)
  set(${out_var} "${time}${commit}" PARENT_SCOPE)
endfunction()

# A repository in dir (made) with one commit of file, dated date.
function(repository dir file date)
  file(MAKE_DIRECTORY "${dir}")
  set(repo ${GIT} -C ${dir} -c user.name=Packager -c user.email=packager@example.invalid)
  must_run(${repo} init -q)
  file(WRITE "${dir}/${file}" "${file}\n")
  must_run(${repo} add ${file})
  must_run(${CMAKE_COMMAND} -E env GIT_AUTHOR_DATE=${date} GIT_COMMITTER_DATE=${date} ${repo} commit -q -m ${file})
endfunction()

function(expect what got wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}: the stamp is \"${got}\", not \"${wanted}\"")
  endif()
  message(STATUS "${what}: ${got}")
endfunction()

find_program(GIT git)
if(NOT GIT)
  skip("git is not installed: no source archive can be made")
  return()
endif()
set(git ${GIT} -c safe.directory=* -C ${SOURCE_DIR})
execute_process(COMMAND ${git} rev-parse --show-toplevel OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(NOT failed)
  file(REAL_PATH "${top}" top)
endif()
file(REAL_PATH "${SOURCE_DIR}" sources)
if(failed OR NOT top STREQUAL sources)
  skip("the sources are not a git checkout of their own (a source archive?): there is no HEAD to archive")
  return()
endif()
head_of("${SOURCE_DIR}" wanted)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/outer/spadesk" "${WORK}/alone/spadesk")
must_run(${git} archive --format=tar -o ${WORK}/sources.tar HEAD)

# A repository around the unpacked sources, its last commit of 2030.
repository("${WORK}/outer" packaging.txt 2030-06-01T12:00:00Z)
set(outer ${GIT} -C ${WORK}/outer)

foreach(where outer alone)
  must_run(${CMAKE_COMMAND} -E tar xf ${WORK}/sources.tar WORKING_DIRECTORY ${WORK}/${where}/spadesk)
  stamp_of("${WORK}/${where}/spadesk" got)
  expect("archive in ${where}" "${got}" "${wanted}")
endforeach()

# The checkout, as git sees one that belongs to another user.
execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_TEST_ASSUME_DIFFERENT_OWNER=1 ${GIT} -C ${SOURCE_DIR} rev-parse HEAD
                RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
if(refused)
  stamp_of("${SOURCE_DIR}" got SWITCH GIT_TEST_ASSUME_DIFFERENT_OWNER=1)
  expect("checkout of another user" "${got}" "${wanted}")
else()
  message(STATUS "this git does not simulate a checkout of another user: that case is not tried")
endif()

# The other repository named by the environment, as git hooks, `git rebase --exec` and
# packaging tools export it: the checkout still names its own commit.
set(other_git GIT_DIR=${WORK}/outer/.git GIT_WORK_TREE=${WORK}/outer GIT_CEILING_DIRECTORIES=${WORK})
stamp_of("${SOURCE_DIR}" got ENV ${other_git})
expect("checkout with another repository's GIT_DIR exported" "${got}" "${wanted}")

# Sources that carry no version: the archive's stamp file as a checkout holds it, in the other
# repository (whose 2030 commit is not theirs) and alone, also with that repository exported.
foreach(where outer alone)
  file(WRITE "${WORK}/${where}/spadesk/cmake/source-version.txt" "$Format:%ct %H$\n")
  stamp_of("${WORK}/${where}/spadesk" got)
  expect("unstamped sources in ${where}" "${got}" " ")
  stamp_of("${WORK}/${where}/spadesk" got ENV ${other_git})
  expect("unstamped sources in ${where} with another repository's GIT_DIR exported" "${got}" " ")
endforeach()

# A worktree of the other repository (`git worktree add`) names that repository's commit, also
# seen through a link; a .git file naming another repository, or a copy of the worktree's .git
# file, gives none.
must_run(${outer} worktree add -q --detach ${WORK}/tree)
head_of("${WORK}/outer" outer_head)
stamp_of("${WORK}/tree" got)
expect("worktree of a repository" "${got}" "${outer_head}")
file(CREATE_LINK "${WORK}/tree" "${WORK}/tree-link" SYMBOLIC)
stamp_of("${WORK}/tree-link" got)
expect("worktree seen through a link" "${got}" "${outer_head}")
file(WRITE "${WORK}/alone/spadesk/.git" "gitdir: ${WORK}/outer/.git\n")
stamp_of("${WORK}/alone/spadesk" got)
expect("unstamped sources with a .git file naming another repository" "${got}" " ")
file(COPY_FILE "${WORK}/tree/.git" "${WORK}/alone/spadesk/.git")
stamp_of("${WORK}/alone/spadesk" got)
expect("unstamped sources with a copy of a worktree's .git file" "${got}" " ")
# A submodule of the other repository names its own repository's commit; a copy of its .git
# file, none.
repository("${WORK}/module" notes.txt 2031-06-01T12:00:00Z)
head_of("${WORK}/module" module_head)
must_run(${outer} -c protocol.file.allow=always submodule add -q ${WORK}/module sub)
stamp_of("${WORK}/outer/sub" got)
expect("submodule of a repository" "${got}" "${module_head}")
file(COPY_FILE "${WORK}/outer/sub/.git" "${WORK}/alone/spadesk/.git")
file(READ "${WORK}/outer/sub/.git" link)
string(REPLACE "gitdir: " "gitdir: ${WORK}/outer/sub/" link "${link}")
file(WRITE "${WORK}/alone/spadesk/.git" "${link}")
stamp_of("${WORK}/alone/spadesk" got)
expect("unstamped sources with a copy of a submodule's .git file" "${got}" " ")
file(REMOVE "${WORK}/alone/spadesk/.git")
file(MAKE_DIRECTORY "${WORK}/alone/spadesk/.git")
stamp_of("${WORK}/alone/spadesk" got)
expect("unstamped sources with an empty .git folder" "${got}" " ")
file(REMOVE_RECURSE "${WORK}")
