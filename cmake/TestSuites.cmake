# Run by each test binary after it is linked (cmake/ProjectOptions.cmake, zorvel_add_test):
# lists the binary's tests and writes the CTest file that registers one CTest test per
# GoogleTest suite, run as "<binary> --gtest_filter=<suite>.*". A suite's tests share one
# process, which the suite's fixture sets up and tears down for each test as it would in a
# process of its own; a sanitized process's start and exit took longer than most tests.
#
# Input: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR, TEST_LABELS (comma-separated), TEST_LOCK
# (either may be empty).
string(REPLACE "," ";" TEST_LABELS "${TEST_LABELS}")
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    # A suite's line starts in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = T");
    # its tests' lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_")
            continue()
        endif()
        string(APPEND script
            "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
            " ENVIRONMENT ZORVEL_TEST=1")
        if(TEST_LABELS)
            string(APPEND script " LABELS [==[${TEST_LABELS}]==]")
        endif()
        if(TEST_LOCK)
            string(APPEND script " RESOURCE_LOCK [==[${TEST_LOCK}]==]")
        endif()
        string(APPEND script ")\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
