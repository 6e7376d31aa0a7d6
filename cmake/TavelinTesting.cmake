# One helper per kind of test: every *.cpp of a test folder becomes one GoogleTest executable.
include(GoogleTest)

function(tavelin_test_folder name)
    cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    # A test that waits on a window that never comes fails after a minute instead of stalling the run.
    # The label picks these out from the build's own checks (the sanitizer run takes only these).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 60 LABELS ${name} ${ARG_PROPERTIES})
endfunction()
