# Fails when a source includes from a floor above its own. The floors, lowest first:
#   core < platform < documents < dialogs < shell < app
# Each folder may include from its own floor and those below; resources/ builds for app/.
# core, the text engine, includes besides its own headers only the standard library (names
# without an extension or a folder), the compiler's vector intrinsics and utf8proc: no Qt,
# nothing of the window system, no system headers. tests/ and bench/ may include anything.
# Run as a script: cmake -DTOP=<source tree> -P CheckFloors.cmake
cmake_minimum_required(VERSION 3.25)

set(floors core platform documents dialogs shell app)
set(floor_of_resources app)
# The headers core may include from outside the tree: the standard library's, the compiler's
# vector intrinsics and utf8proc's.
set(core_outside_regex "^([a-z_]+|[a-z]*intrin\\.h|utf8proc\\.h)$")

# out: the top folder of the file at path (absolute) inside TOP, or "" outside it.
function(top_folder_of path out)
    cmake_path(NORMAL_PATH path)
    cmake_path(IS_PREFIX TOP "${path}" NORMALIZE inside)
    set(folder "")
    if(inside)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${TOP}" OUTPUT_VARIABLE relative)
        string(REGEX REPLACE "/.*" "" folder "${relative}")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# out: the top folder of the tree's file that the include names, or "" when it names none of
# ours (a system or toolkit header). Quoted names are looked up beside the including file first.
function(included_folder source name quoted out)
    cmake_path(GET source PARENT_PATH beside)
    set(candidates "${TOP}/${name}")
    if(quoted)
        list(PREPEND candidates "${beside}/${name}")
    endif()
    foreach(candidate IN LISTS candidates)
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
            top_folder_of("${candidate}" folder)
            set(${out} "${folder}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

if(NOT TOP)
    message(FATAL_ERROR "CheckFloors.cmake needs -DTOP=<source tree>")
endif()
cmake_path(ABSOLUTE_PATH TOP NORMALIZE)
string(REGEX REPLACE "/$" "" TOP "${TOP}")

set(violations "")
foreach(floor IN LISTS floors ITEMS resources)
    if(floor STREQUAL "resources")
        set(level ${floor_of_resources})
    else()
        set(level ${floor})
    endif()
    list(FIND floors ${level} rank)
    math(EXPR last "${rank} + 1")
    list(SUBLIST floors 0 ${last} allowed)
    list(JOIN allowed ", " allowed_text)

    file(GLOB_RECURSE sources "${TOP}/${floor}/*.h" "${TOP}/${floor}/*.cpp")
    foreach(source IN LISTS sources)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${TOP}" OUTPUT_VARIABLE shown)
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" spelled "${line}")
            set(name "${CMAKE_MATCH_1}")
            string(SUBSTRING "${spelled}" 0 1 opening)
            set(quoted OFF)
            if(opening STREQUAL "\"")
                set(quoted ON)
            endif()
            included_folder("${source}" "${name}" ${quoted} folder)
            if(folder STREQUAL "")
                if(level STREQUAL "core" AND NOT quoted AND NOT name MATCHES "${core_outside_regex}")
                    list(APPEND violations
                         "${shown} includes ${spelled}: core includes only the standard library and utf8proc")
                endif()
            elseif(NOT folder IN_LIST allowed)
                list(APPEND violations
                     "${shown} includes ${spelled}: ${floor} may include only ${allowed_text}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " listed)
    message(FATAL_ERROR "Includes that break the floors:\n  ${listed}")
endif()
