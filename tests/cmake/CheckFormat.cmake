# Fails when clang-format would change a tracked source: names every such file.
# Called with -DTOP=<source tree> -DCLANG_FORMAT=<clang-format program>.
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format was not found; bash scripts/test installs it")
endif()
execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
                WORKING_DIRECTORY "${TOP}"
                RESULT_VARIABLE listed OUTPUT_VARIABLE tracked ERROR_QUIET)
if(listed EQUAL 0)
    string(REGEX REPLACE "\n$" "" tracked "${tracked}")
    string(REPLACE "\n" ";" sources "${tracked}")
else()
    # Not a git checkout (an unpacked archive): every source of the tree but the build's.
    file(GLOB_RECURSE sources RELATIVE "${TOP}" "${TOP}/*.cpp" "${TOP}/*.h")
    list(FILTER sources EXCLUDE REGEX "^build/")
endif()
# A tracked file deleted in the working tree is not the formatter's business.
set(present "")
foreach(source IN LISTS sources)
    if(EXISTS "${TOP}/${source}")
        list(APPEND present "${source}")
    endif()
endforeach()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${present}
                WORKING_DIRECTORY "${TOP}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT result EQUAL 0)
    # Each change is reported as "file:line:column: error: code should be clang-formatted".
    string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error" reported "${report}")
    list(TRANSFORM reported REPLACE ":[0-9]+:[0-9]+: error$" "")
    list(REMOVE_DUPLICATES reported)
    if(NOT reported)
        message(FATAL_ERROR "clang-format failed: ${report}")
    endif()
    list(JOIN reported "\n  " listed)
    message(FATAL_ERROR "clang-format would change (run clang-format -i on them):\n  ${listed}")
endif()
