# Installs the build into a scratch prefix and checks what a desktop needs to list the editor:
# the program, the desktop entry naming it by its installed path and the kinds of file it opens,
# and the icons the entry names.
# Called with -DBUILD=<build folder> -DPREFIX=<scratch prefix>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(entry "${PREFIX}/share/applications/tavelin.desktop")
foreach(path "${PREFIX}/bin/tavelin" "${entry}"
             "${PREFIX}/share/icons/hicolor/16x16/apps/tavelin.png"
             "${PREFIX}/share/icons/hicolor/32x32/apps/tavelin.png")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(STRINGS "${entry}" exec REGEX "^Exec=")
# %F: the files a file manager opens with the editor, each as an argument of its own.
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/tavelin\" %F")
    message(FATAL_ERROR "the entry starts ${exec}, not the installed program with the files")
endif()
# Read whole: file(STRINGS) would turn the semicolons into list separators.
file(READ "${entry}" content)
string(FIND "${content}" "\nMimeType=text/plain;text/html;\n" types)
if(types EQUAL -1)
    message(FATAL_ERROR "the entry does not offer to open plain text and HTML:\n${content}")
endif()
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=tavelin")
    message(FATAL_ERROR "the entry names the icon ${icon}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
