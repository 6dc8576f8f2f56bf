# Compiler flags shared by every target, and the helpers that module CMakeLists use.

option(ZORVEL_WERROR "Treat warnings as errors" OFF)
set(ZORVEL_SANITIZE "" CACHE STRING "Sanitizers: empty, 'address;undefined' or 'thread'")

add_compile_options(-Wall -Wextra)
if(ZORVEL_WERROR)
    add_compile_options(-Werror)
endif()
# GCC 12's optimiser reports overlaps and out-of-bounds copies inside the standard library's
# string and vector code that cannot happen (e.g. for `s = "/"`, `folder + "/run"` or inserting
# a std::array into a vector); optimised GCC builds leave those checks out rather than bend
# correct code around them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(_check restrict array-bounds stringop-overread stringop-overflow)
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-${_check}>)
    endforeach()
endif()

# A release build is what a user starts, where every page of the programs and libraries counts
# in their resident memory (the installed files sit in the page cache, so a process maps
# nearly all of each): -O2 (in the preset) in place of -O3 and leaving out the functions
# nothing calls make the programs a fifth and the library stand-ins a third smaller, and their
# start takes less CPU time, not more.
add_compile_options($<$<CONFIG:Release>:-ffunction-sections>)
# Everything is built position-independent; without this, the compiler treats each exported
# function as replaceable at run time and neither inlines it nor calls it directly, even from
# its own file (the window table's look-ups, the shading's random numbers). Nothing here
# replaces a function of the project's own libraries at run time.
add_compile_options(-fno-semantic-interposition)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections>)
# Each start binds every library's references by name, searching the loaded files in turn; a
# library's references to its own functions are bound when it is linked instead.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)

# Called at the top of a folder whose code runs mostly once, at start, or seldom after (the
# simulated world and the library stand-ins; the window, dialog, control, system and display
# layers; the pages and the application of both programs): its release build is optimised for
# size. A process maps nearly all of each file it loads, so the smaller file is resident memory
# saved: the station's stand-in 729 KB to 470 KB; the platform's layers above drawing and the
# station's pages and application 0.8 MB in all, half a megabyte of a tray-only start and 0.7 MB
# of a window start. A start runs a few percent more instructions (4 % tray-only, 7 % with the
# window); its time moved within what repeated runs on one machine differ by (about a
# millisecond either way). What loops over pixels stays at -O2
# (platform/gdi; the owner-drawn controls' shading and drawing in station/controls: built for
# size, a window start took a quarter more instructions), and so do the readers of the files
# every start reads (zorvel_optimize_for_speed).
macro(zorvel_optimize_for_size)
    add_compile_options($<$<CONFIG:Release>:-Os>)
endmacro()

# zorvel_optimize_for_speed(file ...): these sources of a folder built for size stay at -O2:
# the resource, language and INI readers, whose loops over every character of their files took
# half as many instructions again at -Os.
function(zorvel_optimize_for_speed)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O2>)
endfunction()

# lld links the test binaries, each holding the station's static libraries again, in a fraction
# of the time GNU ld takes.
option(ZORVEL_LLD "Link with lld when it is installed" ON)
if(ZORVEL_LLD AND NOT ZORVEL_FUZZ)
    find_program(ZORVEL_LLD_PATH NAMES ld.lld)
    if(ZORVEL_LLD_PATH)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# Unity builds: each target's sources are compiled a few at a time in one translation unit, so
# the headers they share are parsed once per batch. Files that cannot share a unit with their
# neighbours (names in anonymous namespaces or macros that clash) are listed in
# cmake/UnitySkip.cmake.
option(ZORVEL_UNITY_BUILD "Compile each target's sources in batches (unity build)" OFF)
if(ZORVEL_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

if(ZORVEL_SANITIZE)
    list(JOIN ZORVEL_SANITIZE "," _zorvel_san)
    add_compile_options(-fsanitize=${_zorvel_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_zorvel_san})
    # The sanitizers' executables are not position-independent: a test binary or program holds
    # millions of relocations (the sanitizers' global tables among them), which the dynamic loader
    # applied at every start and which took half of a test's start-up time; the suite starts a
    # sanitized process thousands of times. Libraries stay position-independent.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
    if("address" IN_LIST ZORVEL_SANITIZE)
        add_library(zorvel_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
        set_target_properties(zorvel_sanitizer_options PROPERTIES UNITY_BUILD OFF)
        link_libraries(zorvel_sanitizer_options)
    endif()
endif()

# The fuzz build (clang, ZORVEL_FUZZ=ON, wlan/fuzz/run.sh) compiles every library with the
# fuzzer's coverage, so libFuzzer sees the parsers' branches and not only the harness's.
option(ZORVEL_FUZZ "Build the libFuzzer targets of the outside-data parsers (clang only)" OFF)
set(ZORVEL_FUZZING OFF)
if(ZORVEL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(ZORVEL_FUZZING ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zorvel_add_fuzz(NAME name SOURCES a.cpp LIBS lib1 ...)
# A libFuzzer target, built in the fuzz build only, into <build>/fuzz/; its seed corpus is the
# folder fuzz/corpus/<name> beside its CMakeLists.txt (corpus/<name> in a fuzz/ folder). The target `fuzz_targets` builds them all.
function(zorvel_add_fuzz)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT ZORVEL_FUZZING)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(NOT TARGET fuzz_targets)
        add_custom_target(fuzz_targets)
    endif()
    add_dependencies(fuzz_targets ${F_NAME})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${F_NAME})
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/fuzz$")
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZORVEL_FUZZ_LIST "${F_NAME} ${seeds}")
endfunction()

# The list run.sh reads: one "<target> <seed folder>" per line.
function(_zorvel_fuzz_list)
    get_property(targets GLOBAL PROPERTY ZORVEL_FUZZ_LIST)
    list(JOIN targets "\n" text)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${text}\n")
endfunction()
if(ZORVEL_FUZZING)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvel_fuzz_list)
endif()

# Registers the suites of a test binary with CTest once the binary is linked.
function(_zorvel_test_suites target labels lock)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    # A list in a command would become several arguments; the script splits at the commas.
    string(REPLACE ";" "," labels "${labels}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D CTEST_FILE=${ctest_file} -D WORKING_DIR=${CMAKE_BINARY_DIR}/tests
            -D TEST_LABELS=${labels} -D TEST_LOCK=${lock}
            -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
        BYPRODUCTS ${ctest_file}
        VERBATIM)
    # A build of some targets only (the ThreadSanitizer build) leaves the others' files unwritten:
    # their binaries are then one test that fails, as GoogleTest's own registration does.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS [==[${ctest_file}]==])\n"
        "    include([==[${ctest_file}]==])\n"
        "else()\n"
        "    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The precompiled header every test binary shares, made by a small executable of its own so
# it is compiled as the test executables are (position-independent executable code, the same
# warnings); -Winvalid-pch with warnings as errors stops a build where a binary could not use it.
function(_zorvel_test_pch)
    if(TARGET zorvel_test_pch)
        return()
    endif()
    add_executable(zorvel_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(zorvel_test_pch PRIVATE GTest::gtest GTest::gtest_main)
    target_precompile_headers(zorvel_test_pch PRIVATE <gtest/gtest.h> <string> <vector> <memory>
        <functional> <filesystem>)
    set_target_properties(zorvel_test_pch PROPERTIES UNITY_BUILD OFF)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(zorvel_test_pch PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# zorvel_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS threaded] [LOCK resource]
#                 [EACH_TEST])
# Tests sharing a LOCK never run at the same time (they look at the user's running processes).
# One GoogleTest binary per module, registered with CTest suite by suite (cmake/TestSuites.cmake),
# or test by test, each in a process of its own, with EACH_TEST or the label e2e or x11: those
# tests start programs, servers and window managers and run for tens of seconds each, so a suite
# in one process would near the per-test time-out, and a process's start is a small part of
# their time. Tests labelled "threaded" also run under ThreadSanitizer; the target `threaded_tests` builds only those
# binaries (and what they need), so the ThreadSanitizer build skips the rest of the tree.
function(zorvel_add_test)
    cmake_parse_arguments(T "EACH_TEST" "NAME;LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    # GoogleTest's header and the standard headers every test uses are parsed once per build,
    # not once per test file or binary: most of a test file's compile time went there, and
    # making the header again for each of sixty binaries took a fifth of the build.
    _zorvel_test_pch()
    target_precompile_headers(${T_NAME} REUSE_FROM zorvel_test_pch)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    _zorvel_test_unity(${T_NAME} ${T_SOURCES})
    # An empty value would swallow the next property's name, so only given ones are listed.
    set(properties ENVIRONMENT "ZORVEL_TEST=1")
    if(T_LOCK)
        list(APPEND properties RESOURCE_LOCK "${T_LOCK}")
    endif()
    if(T_EACH_TEST OR "e2e" IN_LIST T_LABELS OR "x11" IN_LIST T_LABELS)
        gtest_discover_tests(${T_NAME}
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
            PROPERTIES ${properties}
            DISCOVERY_TIMEOUT 60)
        # The labels are given once the tests are listed: in the properties above, every label
        # after the first would be read as a property's name.
        if(T_LABELS)
            set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
            file(WRITE ${labels_file}
                "set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS [==[${T_LABELS}]==])\n")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
        endif()
    else()
        _zorvel_test_suites(${T_NAME} "${T_LABELS}" "${T_LOCK}")
    endif()
    if("threaded" IN_LIST T_LABELS)
        set_property(GLOBAL APPEND PROPERTY ZORVEL_THREADED_TESTS ${T_NAME})
    endif()
endfunction()

# Test files compile in batches too, but only with files whose namespace-level names (the
# fixtures and helpers of their anonymous namespaces) they do not share: the grouping is read
# from the files at each configure (scripts/test-unity-groups.py); a file that fits no group, or
# every test file when Python is missing, compiles on its own. A batch of test files takes a
# quarter of the time its files take one by one: most of each went to the code of GoogleTest's
# and the standard library's templates, now made once per batch. The groups are made when the
# build is configured: a name added since that a batch neighbour declares too shows as a
# redefinition until the build is configured again.
find_package(Python3 COMPONENTS Interpreter QUIET)
function(_zorvel_test_unity target)
    if(NOT ZORVEL_UNITY_BUILD OR NOT Python3_Interpreter_FOUND)
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A fixture in an anonymous namespace is the base of each test's class; in a batch, its
        # file is no longer the main file, which GCC warns of.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set(files)
    foreach(source IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
            OUTPUT_VARIABLE absolute)
        list(APPEND files ${absolute})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ZORVEL_TEST_UNITY_ARGS -- ${target} ${files})
endfunction()

function(_zorvel_test_unity_groups)
    get_property(args GLOBAL PROPERTY ZORVEL_TEST_UNITY_ARGS)
    if(NOT args)
        return()
    endif()
    list(REMOVE_AT args 0)
    set(out ${CMAKE_BINARY_DIR}/TestUnityGroups.cmake)
    execute_process(COMMAND ${Python3_EXECUTABLE}
        ${CMAKE_SOURCE_DIR}/scripts/test-unity-groups.py ${out} 8 ${args}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "scripts/test-unity-groups.py failed")
    endif()
    include(${out})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/scripts/test-unity-groups.py)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvel_test_unity_groups)

function(_zorvel_threaded_tests_target)
    get_property(tests GLOBAL PROPERTY ZORVEL_THREADED_TESTS)
    add_custom_target(threaded_tests)
    if(tests)
        add_dependencies(threaded_tests ${tests})
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvel_threaded_tests_target)

# The target `tests` builds every test binary and all that the tests start or load (the
# programs, the library stand-ins, wlansim, the resources): every target of the tree but the
# demo and the benchmarks.
function(_zorvel_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        if(NOT sub MATCHES "^${CMAKE_SOURCE_DIR}/(demo|bench)(/|$)")
            _zorvel_collect_targets(${sub} more)
            list(APPEND targets ${more})
        endif()
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()
function(_zorvel_tests_target)
    _zorvel_collect_targets(${CMAKE_SOURCE_DIR} targets)
    add_custom_target(tests)
    foreach(target IN LISTS targets)
        get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
        if(NOT excluded AND NOT target MATCHES "^(threaded_tests|run_targets|fuzz_targets)$")
            add_dependencies(tests ${target})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvel_tests_target)

include(${CMAKE_CURRENT_LIST_DIR}/UnitySkip.cmake)
