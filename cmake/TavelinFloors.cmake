# The target tavelin_floors checks every folder's includes against the floors (CheckFloors.cmake)
# whenever a source changes; every library of a floor waits for it, so a violating include fails
# the build before anything is compiled.
set(floor_folders core platform documents dialogs shell app resources)
set(floor_sources "")
foreach(folder IN LISTS floor_folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h"
                                              "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND floor_sources ${found})
endforeach()
set(floors_stamp "${PROJECT_BINARY_DIR}/floors-checked.stamp")
add_custom_command(OUTPUT "${floors_stamp}"
    COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckFloors.cmake
    COMMAND ${CMAKE_COMMAND} -E touch "${floors_stamp}"
    DEPENDS ${floor_sources} "${PROJECT_SOURCE_DIR}/cmake/CheckFloors.cmake"
    COMMENT "Checking that every folder includes only from its own floor and those below")
add_custom_target(tavelin_floors ALL DEPENDS "${floors_stamp}")
