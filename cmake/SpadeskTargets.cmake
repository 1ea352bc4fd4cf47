# The precompiled header is built once for the program's targets and once for the tests (whose
# Qt Test macros differ) by a small target of its own, and every other target reuses it: a
# reused header must be built with the same compiler options, which all targets of each kind
# share. DEPS gives the donor the same compile definitions as its users.
function(spadesk_pch_donor name)
  cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
  if(NOT SPADESK_PCH)
    return()
  endif()
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Holds the precompiled header that the other targets reuse.\n")
  endif()
  add_library(${name} OBJECT ${src})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h ${ARG_HEADERS})
endfunction()

# The test build runs moc without the compiler's own include folders (cmake/moc-project.in
# says why): the meta-object files come out the same in half the time.
if(SPADESK_PROJECT_MOC)
  get_target_property(SPADESK_MOC Qt6::moc IMPORTED_LOCATION)
  set(SPADESK_MOC_SKIP "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND SPADESK_MOC_SKIP " \"${dir}\"")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-project.in ${CMAKE_BINARY_DIR}/moc-project @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endif()

function(spadesk_use_project_moc target)
  if(SPADESK_PROJECT_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-project)
  endif()
endfunction()

function(spadesk_use_pch target donor)
  if(SPADESK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

# The kind of the project's own libraries: shared in the test build (SPADESK_SHARED_LIBS),
# so that each library, and each global it holds, exists once in a process.
if(SPADESK_SHARED_LIBS)
  set(SPADESK_LIBRARY_KIND SHARED)
else()
  set(SPADESK_LIBRARY_KIND STATIC)
endif()

# One library per source folder. Each folder links the folder below it, so that a lower
# folder can never reach a higher one.
function(spadesk_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.qrc)
  set(target spadesk_${name})
  add_library(${target} ${SPADESK_LIBRARY_KIND} ${srcs} ${CMAKE_CURRENT_SOURCE_DIR}/${name}/.folder.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  spadesk_use_pch(${target} spadesk_pch)
  spadesk_use_project_moc(${target})
  if(SPADESK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    foreach(alone ${SPADESK_UNITY_ALONE})
      if(alone MATCHES "^${name}/")
        set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  # The meta-object compiler's step only watches the headers it saw last time: a header that
  # appears in the folder after a pull would link without its meta-object code. When the
  # folder's list of files changed since the last configure, its step is made to run again.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  string(REPLACE ";" "\n" listing "${srcs}")
  set(old_listing "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_listing)
  endif()
  if(NOT old_listing STREQUAL listing)
    file(WRITE ${list_file} "${listing}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# The tests of a folder are one executable, <folder>_tests: each tests/<folder>/tst_x.cpp
# registers its test class under tst_x (tests/support/TestMain.h), and ctest runs each as a test
# of its own, <folder>_tst_x, in a process of its own (the executable's first argument names it).
# One executable a folder spares the link of each file (a tenth of the test build); in the test
# build its files compile in batches, so the headers a folder's tests share are parsed once a
# batch. Everything of a test file is in a namespace of the file's name (tst_x), so that two
# files' helpers of one name, in one batch or one executable, are never taken for each other.
# The programs of generated cases run as this many tests each (SPADESK_SLICE).
set(SPADESK_SLICES_platform_tst_printreadable 4)

function(spadesk_folder_tests folder)
  cmake_parse_arguments(ARG "" "PCH" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  # A test's only meta-object code is its own file's (it includes "tst_x.moc"; the folders'
  # helper headers declare no QObject): moc runs on that file alone, given the project's
  # folders so that it reads the interfaces a test class implements. Through AUTOMOC the same
  # file cost a second of setup per file (five minutes of a build on two cores) and an empty
  # collection file to compile.
  file(GLOB moc_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/*)
  set(moc_includes -I${PROJECT_SOURCE_DIR}/tests/support)
  foreach(d ${moc_dirs})
    if(IS_DIRECTORY ${d})
      list(APPEND moc_includes -I${d})
    endif()
  endforeach()
  set(exe ${folder}_tests)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${exe}_moc)
  set(mocs "")
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    file(READ ${t} text)
    string(FIND "${text}" "\nnamespace ${base}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${t}: a test file keeps what it declares in namespace ${base} (tests/support/TestMain.h)")
    endif()
    add_custom_command(OUTPUT ${moc_dir}/${base}.moc
                       COMMAND Qt6::moc ${moc_includes} --output-dep-file --dep-file-path ${moc_dir}/${base}.moc.d
                               -o ${moc_dir}/${base}.moc ${t}
                       DEPENDS ${t} Qt6::moc
                       DEPFILE ${moc_dir}/${base}.moc.d
                       COMMENT "moc ${folder}/${base}"
                       VERBATIM)
    list(APPEND mocs ${moc_dir}/${base}.moc)
  endforeach()
  add_executable(${exe} ${tests} ${helpers} ${mocs})
  set_target_properties(${exe} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${exe} PRIVATE ${moc_dir})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} Qt6::Test)
  spadesk_use_pch(${exe} ${ARG_PCH})
  if(SPADESK_UNITY)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SPADESK_TEST_UNITY_BATCH})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=600000;SPADESK_RESOURCES=${PROJECT_SOURCE_DIR}/resources;SPADESK_DATA_DIR=${SPADESK_ROOT}/Data;${SPADESK_SANITIZER_ENV}")
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    set(name ${folder}_${base})
    # A long program over both engines runs as two tests, one per engine (TestDb::AddKinds
    # reads SPADESK_TEST_KIND), so that each stays far under the limit on a busy machine.
    if(${name} IN_LIST SPADESK_PER_ENGINE_TESTS)
      foreach(kind sqlite postgres)
        add_test(NAME ${name}_${kind} COMMAND ${exe} ${base})
        # The longest programs start first, also where ctest has no times of an earlier run
        # (a fresh clone): started last, they would leave the end of the run to a few of them.
        set_tests_properties(${name}_${kind} PROPERTIES ENVIRONMENT "${env};SPADESK_TEST_KIND=${kind}" TIMEOUT 600
                             COST 100)
      endforeach()
    elseif(DEFINED SPADESK_SLICES_${name})
      # A program of generated cases runs as several tests, each playing every N-th case
      # (SPADESK_SLICE=k/N), side by side: the same cases, not one long test at the end.
      math(EXPR last "${SPADESK_SLICES_${name}} - 1")
      foreach(k RANGE ${last})
        add_test(NAME ${name}_${k} COMMAND ${exe} ${base})
        set_tests_properties(${name}_${k} PROPERTIES ENVIRONMENT "${env};SPADESK_SLICE=${k}/${SPADESK_SLICES_${name}}"
                             TIMEOUT 600 COST 100)
      endforeach()
    else()
      add_test(NAME ${name} COMMAND ${exe} ${base})
      # One limit for a whole test program: Qt's own limit of five minutes per test function
      # would stop the long walks over every window on a loaded machine before ctest's does.
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endif()
  endforeach()
endfunction()
