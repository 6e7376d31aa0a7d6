# Installs the build into a scratch prefix and checks what a desktop needs to list the editor:
# the program, the desktop entry naming it by its installed path, and the icons the entry names.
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
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/tavelin\"")
    message(FATAL_ERROR "the entry starts ${exec}, not the installed program")
endif()
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=tavelin")
    message(FATAL_ERROR "the entry names the icon ${icon}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
