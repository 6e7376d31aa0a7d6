# Checks every file an install puts under a prefix: exactly the files InstalledFiles.txt lists,
# the desktop entry naming the installed program and the kinds of file it opens, each icon at the
# size its folder names, and what desktop-file-validate and appstreamcli check, where installed.
# Called with -DPREFIX=<prefix>; with -DBUILD=<build folder> it first installs that build there,
# as the README says (cmake --install BUILD --prefix PREFIX). -DPROGRAM=<path> is where the
# entry must find the program when that is not PREFIX/bin/tavelin (a package unpacked elsewhere).
if(BUILD)
    file(REMOVE_RECURSE "${PREFIX}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install failed: ${result}")
    endif()
endif()
if(NOT PROGRAM)
    set(PROGRAM "${PREFIX}/bin/tavelin")
endif()

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.txt" expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "the install is not the expected files;\n  missing: ${missing}\n"
                        "  not expected: ${extra}")
endif()

set(entry "${PREFIX}/share/applications/tavelin.desktop")
file(STRINGS "${entry}" exec REGEX "^Exec=")
# Bare: launchers that run the first word as it stands (xdg-open on a desktop it does not
# know) would look for a program named with the quotes. %F: the files, each an argument.
if(NOT exec STREQUAL "Exec=${PROGRAM} %F")
    message(FATAL_ERROR "the entry starts ${exec}, not the installed program with the files")
endif()
# Read whole: file(STRINGS) would turn the semicolons into list separators.
file(READ "${entry}" content)
foreach(line "\nMimeType=text/plain;text/html;\n" "\nIcon=tavelin\n" "\nTryExec=${PROGRAM}\n")
    string(FIND "${content}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the entry lacks the line ${line}:\n${content}")
    endif()
endforeach()

# A PNG's width and height are the two big-endian words at byte 16.
foreach(size 16 24 32 48 64 128 256)
    file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/tavelin.png" header
         HEX OFFSET 16 LIMIT 8)
    math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${side}" 2 -1 side)
    string(LENGTH "${side}" digits)
    math(EXPR zeros "8 - ${digits}")
    string(REPEAT "0" ${zeros} pad)
    if(NOT header STREQUAL "${pad}${side}${pad}${side}")
        message(FATAL_ERROR "the ${size}x${size} icon is not ${size} pixels square: ${header}")
    endif()
endforeach()
file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/tavelin.svg" svg)
if(NOT svg MATCHES "<svg[^>]*viewBox=\"0 0 32 32\"")
    message(FATAL_ERROR "the scalable icon is no SVG of the 32-pixel drawing")
endif()

function(validate tool)
    find_program(found_${tool} ${tool})
    set(found "${found_${tool}}")
    if(NOT found)
        message(STATUS "${tool} not installed: its check is left out")
        return()
    endif()
    execute_process(COMMAND "${found}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE said
                    ERROR_VARIABLE said)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${tool} ${ARGN} failed:\n${said}")
    endif()
endfunction()
validate(desktop-file-validate "${entry}")
validate(appstreamcli validate --no-net
         "${PREFIX}/share/metainfo/org.tavelin.Tavelin.metainfo.xml")
