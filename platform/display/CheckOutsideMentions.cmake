# Fails when a source, test, script, CMake or Markdown file of the tree points at a document
# kept outside it (a numbered section, a requirement written elsewhere) in place of saying
# what the code does: such a pointer means nothing to a reader of this tree and goes stale
# unseen. Case-sensitive, line by line; build trees (build/ and any folder holding a
# CMakeCache.txt) and .git/ are not read. Run as a CTest test:
#   cmake -DROOT=<source tree> -P CheckOutsideMentions.cmake
#
# CMake's regular expressions have no \b: a word boundary is written as the start or end of
# the line or a character that is not a letter, digit or underscore. A space is written [ ]
# where the pattern would otherwise read as the very phrase it rejects.
set(edge "[^A-Za-z0-9_]")
set(rules
    "(^|${edge})[Tt]he Parts?(${edge}|$)"
    "(^|${edge})Parts? [0-9]+\\.[0-9][0-9][0-9](${edge}|$)"
    "(^|${edge})(specified[ ]to|(as|is|are)[ ]specified)(${edge}|$)"
    "[Ss]pecification")
list(JOIN rules "|" pattern)

file(GLOB_RECURSE files RELATIVE ${ROOT}
    ${ROOT}/*.h ${ROOT}/*.hpp ${ROOT}/*.c ${ROOT}/*.cc ${ROOT}/*.cpp ${ROOT}/*.cxx ${ROOT}/*.in
    ${ROOT}/*.sh ${ROOT}/*.py ${ROOT}/*.cmake ${ROOT}/CMakeLists.txt ${ROOT}/*.json ${ROOT}/*.md
    ${ROOT}/CMakeCache.txt)

# A build tree may sit anywhere below the root; its generated files are not ours to word.
set(build_trees "")
foreach(file IN LISTS files)
    if(file MATCHES "/CMakeCache\\.txt$")
        get_filename_component(tree "${file}" DIRECTORY)
        list(APPEND build_trees "${tree}")
    endif()
endforeach()

# Reports each offending line of `file` with its number.
function(report_lines file)
    file(READ "${ROOT}/${file}" text)
    set(number 0)
    while(NOT text STREQUAL "")
        math(EXPR number "${number} + 1")
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${end} line)
            math(EXPR next "${end} + 1")
            string(SUBSTRING "${text}" ${next} -1 text)
        endif()
        if(line MATCHES "${pattern}")
            message("  ${file}:${number}: ${line}")
        endif()
    endwhile()
endfunction()

set(offenders 0)
set(checked 0)
foreach(file IN LISTS files)
    if(file MATCHES "^(build|\\.git)/" OR file MATCHES "(^|/)CMakeCache\\.txt$")
        continue()
    endif()
    set(in_build_tree FALSE)
    foreach(tree IN LISTS build_trees)
        string(FIND "${file}" "${tree}/" at)
        if(at EQUAL 0)
            set(in_build_tree TRUE)
            break()
        endif()
    endforeach()
    if(in_build_tree)
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${ROOT}/${file}" hits REGEX "${pattern}" ENCODING UTF-8)
    if(NOT "${hits}" STREQUAL "")
        if(offenders EQUAL 0)
            message("Lines that point at an outside document; say what the code does instead:")
        endif()
        math(EXPR offenders "${offenders} + 1")
        report_lines("${file}")
    endif()
endforeach()

if(offenders GREATER 0)
    message(FATAL_ERROR "${offenders} file(s) point at an outside document")
endif()
message(STATUS "No pointers to outside documents (${checked} files checked)")
