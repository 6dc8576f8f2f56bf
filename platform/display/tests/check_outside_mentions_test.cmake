# The check of pointers to outside documents, run on scratch trees: each kind of pointer fails
# it and is reported at its file and line, in each kind of file the check reads; the same
# words in ordinary use pass; build trees below the root are not read.
#   cmake -DCHECK=<CheckOutsideMentions.cmake> -DSCRATCH=<folder to use> -P check_outside_mentions_test.cmake
#
# The rejected words are put together from pieces when the fixture is written (@PART@, @SPECIFIED@,
# @DOCUMENT@ below), so that this file passes the check it tests.
string(CONCAT part_word "Pa" "rt")
string(CONCAT specified_word "spec" "ified")
string(CONCAT document_word "spec" "ification")
set(failures 0)
function(fail text)
    message("FAIL: ${text}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
endfunction()

# plant(<tree> <file> <line>): a fixture file whose second line is `line`.
function(expand line_var)
    set(line "${${line_var}}")
    string(REPLACE "@PART@" "${part_word}" line "${line}")
    string(REPLACE "@SPECIFIED@" "${specified_word}" line "${line}")
    string(REPLACE "@DOCUMENT@" "${document_word}" line "${line}")
    set(${line_var} "${line}" PARENT_SCOPE)
endfunction()

function(plant tree file line)
    expand(line)
    file(WRITE "${SCRATCH}/${tree}/${file}" "int shown = 1;\n${line}\n")
endfunction()

# run_check(<tree>): the check's exit code and output in `status` and `output`.
function(run_check tree)
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH}/${tree} -P ${CHECK}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(status "${status}" PARENT_SCOPE)
    set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")

# expect_rejected(<tree> <file> <line>): with `line` planted, the check fails and reports it.
function(expect_rejected tree file line)
    plant(${tree} ${file} "${line}")
    run_check(${tree})
    expand(line)
    string(FIND "${output}" "${file}:2: ${line}" at)
    if(status EQUAL 0)
        fail("${tree}: the check passed \"${line}\"")
    elseif(at EQUAL -1)
        fail("${tree}: \"${line}\" not reported at ${file}:2:\n${output}")
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

expect_rejected(part_says mod/Page.cpp "x[0] = 1; // in the @PART@ says order")
expect_rejected(numbered mod/tests/page_test.h "// @PART@ 4.102, step 3")
expect_rejected(as_given scripts/run.sh "# the key length is as @SPECIFIED@")
expect_rejected(document mod/CMakeLists.txt "# see the @DOCUMENT@")

plant(ordinary mod/Surface.cpp "// the part of the surface the window shows")
run_check(ordinary)
if(NOT status EQUAL 0)
    fail("ordinary: the check refused the word in ordinary use:\n${output}")
endif()

# A build tree, by its usual name or by its cache file, is skipped.
plant(builds mod/Surface.cpp "// the part of the surface the window shows")
plant(builds build/asan/gen.cpp "// the @PART@ says")
plant(builds out/CMakeCache.txt "# the @DOCUMENT@")
plant(builds out/gen/gen.h "// the @DOCUMENT@")
run_check(builds)
if(NOT status EQUAL 0)
    fail("builds: a file of a build tree was read:\n${output}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
