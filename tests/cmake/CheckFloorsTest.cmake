# The floor check over scratch trees: each case adds one file to a small tree whose own includes
# keep to the floors, and the check must pass it or fail naming that file and its include.
# Called with -DCHECK=<CheckFloors.cmake> -DSCRATCH=<scratch folder>.

# A header on every floor, each including the one below.
set(tree_files
    "core/Text.h|#include <string>"
    "platform/View.h|#include \"core/Text.h\"\n#include <QWidget>"
    "documents/Doc.h|#include \"platform/View.h\""
    "dialogs/Box.h|#include \"documents/Doc.h\""
    "shell/Menu.h|#include \"dialogs/Box.h\""
    "app/Entry.h|#include \"shell/Menu.h\"")

set(failures "")

# verdict is "passes" or "fails"; include is the include as written.
function(check_case verdict file include)
    file(REMOVE_RECURSE "${SCRATCH}")
    foreach(entry IN LISTS tree_files)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 path)
        list(GET parts 1 text)
        file(WRITE "${SCRATCH}/${path}" "#pragma once\n${text}\n")
    endforeach()
    file(WRITE "${SCRATCH}/${file}" "// under test\n#include ${include}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DTOP=${SCRATCH} -P "${CHECK}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    set(problem "")
    if(verdict STREQUAL "passes" AND NOT result EQUAL 0)
        set(problem "was refused: ${output}")
    elseif(verdict STREQUAL "fails" AND result EQUAL 0)
        set(problem "was let through")
    elseif(verdict STREQUAL "fails")
        string(FIND "${output}" "${file} includes ${include}" named)
        if(named EQUAL -1)
            set(problem "failed without naming the file and its include: ${output}")
        endif()
    endif()
    if(problem)
        set(failures "${failures}\n  ${file} including ${include} ${problem}" PARENT_SCOPE)
    endif()
endfunction()

check_case(passes core/Engine.cpp [["core/Text.h"]])
check_case(passes documents/Window.cpp [["platform/View.h"]])
check_case(passes documents/Window.cpp [[<QMdiArea>]])
check_case(passes dialogs/Form.cpp [["Box.h"]]) # beside it, on its own floor
check_case(passes shell/Command.cpp [["core/Text.h"]])
check_case(passes app/main.cpp [["shell/Menu.h"]])
check_case(passes tests/gui/FormTest.cpp [["app/Entry.h"]])
check_case(passes bench/Bench.cpp [["shell/Menu.h"]])
check_case(passes core/Engine.cpp [["core/Missing.h"]]) # the compiler reports it
check_case(passes core/Engine.cpp [[<utf8proc.h>]])
check_case(passes core/Engine.cpp [[<immintrin.h>]])

check_case(fails core/Engine.cpp [[<QString>]])
check_case(fails core/Engine.cpp [[<unistd.h>]]) # the system, not the standard library
check_case(fails core/Engine.cpp [[<X11/Xlib.h>]])
check_case(fails core/Engine.h [["platform/View.h"]])
check_case(fails platform/Box.cpp [["documents/Doc.h"]])
check_case(fails documents/Window.cpp [["dialogs/Box.h"]])
check_case(fails documents/Window.h [["shell/Menu.h"]])
check_case(fails dialogs/Form.cpp [["shell/Menu.h"]])
check_case(fails shell/Command.cpp [["app/Entry.h"]])
check_case(fails documents/Window.cpp [["../shell/Menu.h"]]) # by way of the parent folder
check_case(fails documents/Window.cpp [[<shell/Menu.h>]])

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
    message(FATAL_ERROR "The floor check went wrong:${failures}")
endif()
