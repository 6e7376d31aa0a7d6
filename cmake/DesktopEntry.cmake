# How a desktop entry names the program it starts, by the escaping rules of the desktop entry
# format. Included at install time, when the prefix and so the program's path are known.

# A value of type string: a backslash, a newline, a tab and a carriage return are written escaped.
function(tavelin_desktop_string value out)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The program as the first word of Exec. It stands bare unless it holds a character the format
# reserves; then it goes in double quotes with ", `, $ and \ escaped by a backslash. Bare matters:
# some launchers (xdg-open on a desktop it does not know) run the first word as it stands,
# quotes and all. A literal % is %% in either form, as field codes start with one.
function(tavelin_desktop_exec_program program out)
    set(reserved " \t\n\"'\\><~|&$*?#()`")
    set(escaped "\"`$\\")
    string(LENGTH "${program}" length)
    set(bare "")
    set(quoted "")
    set(needs_quotes FALSE)
    if(length GREATER 0)
        math(EXPR last "${length} - 1")
        foreach(i RANGE ${last})
            string(SUBSTRING "${program}" ${i} 1 char)
            string(FIND "${reserved}" "${char}" reserved_at)
            string(FIND "${escaped}" "${char}" escaped_at)
            if(char STREQUAL ";" OR NOT reserved_at EQUAL -1)
                set(needs_quotes TRUE)
            endif()
            if(char STREQUAL "%")
                set(char "%%")
            endif()
            string(APPEND bare "${char}")
            if(NOT escaped_at EQUAL -1)
                string(APPEND quoted "\\")
            endif()
            string(APPEND quoted "${char}")
        endforeach()
    endif()
    if(needs_quotes)
        set(bare "\"${quoted}\"")
    endif()
    tavelin_desktop_string("${bare}" value)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
