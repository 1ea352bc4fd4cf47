# Writes the header that names the sources the program is built from: the time (UTC, seconds
# since 1970) and the id of their last commit, which order the program's versions
# (src/data/ProgramVersion.h). Run at configure time (included, with a warning when the sources
# name no version) and at every build; the header is written only when it changes, so that
# nothing is compiled again for a build of the same commit.
#
# The version is taken from the sources themselves, never from a repository they merely lie in
# (a packaging repository, a home folder kept in git):
#   a source archive made by `git archive` carries it in cmake/source-version.txt, which git
#   fills as it writes the archive (the file is marked export-subst in .gitattributes);
#   a checkout reads it from its own repository: the one whose top is the source folder (its
#   .git folder, or the .git file of a worktree or a submodule), also when the folder belongs
#   to another user (git would refuse it as not a safe directory).
# Sources with neither give an empty stamp: such a program does not know its version, and
# writes to no account set.
# usage: cmake -DSOURCE_DIR=<sources> -DOUT=<header> -P source-stamp.cmake
#        (or include() it with SOURCE_DIR and OUT set)
set(time "")
set(commit "")
set(from "")
# git reads where its repository is from the environment (GIT_DIR, GIT_WORK_TREE,
# GIT_CEILING_DIRECTORIES, GIT_CONFIG_PARAMETERS …), which git hooks, `git rebase --exec`,
# `git bisect run` and packaging tools export for a repository of their own: the sources would
# then be stamped with that repository's commit. Every GIT_* variable is cleared for the git run
# here; SPADESK_STAMP_GIT_ENV (a list of NAME=VALUE given on the command line, never taken from
# the environment) sets git's own switches for a test.
execute_process(COMMAND "${CMAKE_COMMAND}" -E environment OUTPUT_VARIABLE environment)
string(REGEX MATCHALL "(^|\n)GIT_[A-Za-z0-9_]*=" git_vars "${environment}")
foreach(var IN LISTS git_vars)
  string(REGEX REPLACE "^\n?(.*)=$" "\\1" var "${var}")
  unset(ENV{${var}})
endforeach()
foreach(setting IN LISTS SPADESK_STAMP_GIT_ENV)
  if(setting MATCHES "^(GIT_[A-Za-z0-9_]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
# What git wrote into the archive: "<time> <commit>"; in a checkout the file holds the unfilled
# placeholder.
if(EXISTS "${SOURCE_DIR}/cmake/source-version.txt")
  file(READ "${SOURCE_DIR}/cmake/source-version.txt" stamp)
  string(STRIP "${stamp}" stamp)
  if(stamp MATCHES "^([0-9]+) ([0-9a-f]+)$")
    set(time "${CMAKE_MATCH_1}")
    set(commit "${CMAKE_MATCH_2}")
    set(from "the source archive")
  endif()
endif()
# The sources' own repository: a .git folder at their top, or the .git file of a worktree
# (`git worktree add`) whose repository names this very file back, or of a submodule whose
# repository names this very folder as its work tree. Any other .git file (a copy of a
# worktree's or a submodule's, a file naming another repository) names a repository the sources
# merely point at: git would stamp them with its commit. The back-link is compared by file
# identity, not by its text: the folder may be seen at another path (a bind mount, a link).
function(spadesk_same_file a b out_var)
  set(same FALSE)
  if(EXISTS "${a}" AND EXISTS "${b}")
    file(REAL_PATH "${a}" real_a)
    file(REAL_PATH "${b}" real_b)
    if(real_a STREQUAL real_b)
      set(same TRUE)
    else()
      find_program(SPADESK_STAT stat)
      if(SPADESK_STAT)
        execute_process(COMMAND "${SPADESK_STAT}" -L -c "%d:%i" "${a}" OUTPUT_VARIABLE id_a
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed_a)
        execute_process(COMMAND "${SPADESK_STAT}" -L -c "%d:%i" "${b}" OUTPUT_VARIABLE id_b
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed_b)
        if(NOT failed_a AND NOT failed_b AND id_a MATCHES "^[0-9]+:[0-9]+$" AND id_a STREQUAL id_b)
          set(same TRUE)
        endif()
      endif()
    endif()
  endif()
  set(${out_var} ${same} PARENT_SCOPE)
endfunction()
set(own_git FALSE)
set(dot_git "${SOURCE_DIR}/.git")
if(IS_DIRECTORY "${dot_git}")
  set(own_git TRUE)
elseif(EXISTS "${dot_git}")
  file(STRINGS "${dot_git}" link LIMIT_COUNT 1 REGEX "^gitdir: ")
  if(link MATCHES "^gitdir: (.+)$")
    set(gitdir "${CMAKE_MATCH_1}")
    cmake_path(ABSOLUTE_PATH gitdir BASE_DIRECTORY "${SOURCE_DIR}" NORMALIZE)
    if(NOT IS_DIRECTORY "${gitdir}/gitdir" AND EXISTS "${gitdir}/gitdir")
      file(STRINGS "${gitdir}/gitdir" back LIMIT_COUNT 1)
      if(NOT back STREQUAL "")
        # git writes the back-link absolute, or relative to the worktree's folder in the repository.
        cmake_path(ABSOLUTE_PATH back BASE_DIRECTORY "${gitdir}" NORMALIZE)
        spadesk_same_file("${back}" "${dot_git}" own_git)
      endif()
    elseif(EXISTS "${gitdir}/config")
      # A submodule's repository names the folder it is checked out in as its work tree.
      file(STRINGS "${gitdir}/config" tree REGEX "^[ \t]*worktree[ \t]*=" LIMIT_COUNT 1)
      if(tree MATCHES "=[ \t]*(.+)$")
        set(tree "${CMAKE_MATCH_1}")
        string(STRIP "${tree}" tree)
        cmake_path(ABSOLUTE_PATH tree BASE_DIRECTORY "${gitdir}" NORMALIZE)
        spadesk_same_file("${tree}" "${SOURCE_DIR}" own_git)
      endif()
    endif()
  endif()
endif()
if(commit STREQUAL "" AND own_git)
  find_program(SPADESK_GIT git)
  if(SPADESK_GIT)
    # safe.directory given on the command line is honoured: the sources may be another user's.
    set(git "${SPADESK_GIT}" -c "safe.directory=*" -C "${SOURCE_DIR}")
    execute_process(COMMAND ${git} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    set(own FALSE)
    if(NOT failed AND NOT top STREQUAL "")
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${SOURCE_DIR}" dir)
      if(top STREQUAL dir)
        set(own TRUE)
      endif()
    endif()
    if(own)
      execute_process(COMMAND ${git} log -1 "--format=%ct %H"
                      OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
      if(NOT failed AND stamp MATCHES "^([0-9]+) ([0-9a-f]+)$")
        set(time "${CMAKE_MATCH_1}")
        set(commit "${CMAKE_MATCH_2}")
        set(from "the repository")
      endif()
    endif()
  endif()
endif()
if(NOT commit STREQUAL "")
  string(SUBSTRING "${commit}" 0 10 commit)
endif()
# At configure time and at every build: sources that lost their .git after configuring say so
# at the build that stamps them without a version.
if(commit STREQUAL "" OR NOT CMAKE_SCRIPT_MODE_FILE)
  if(commit STREQUAL "")
    message(WARNING "The sources in ${SOURCE_DIR} name no version: they are neither a git checkout of "
                    "their own nor a source archive made by `git archive`. The program built from them "
                    "does not know its version: it opens no account set that records a program and "
                    "upgrades none. Build from a clone of the repository or from an archive made by "
                    "`git archive`.")
  else()
    message(STATUS "Program version: commit ${commit} of ${time} (from ${from})")
  endif()
endif()
set(text "// Written by cmake/source-stamp.cmake at each build.\n#define SPADESK_SOURCE_TIME \"${time}\"\n#define SPADESK_SOURCE_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
