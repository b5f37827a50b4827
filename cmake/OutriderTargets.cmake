# Helpers that give every target of ours the same warnings and layout.

# Warnings are errors on our own code only; third-party headers come in as
# system includes through their imported targets.
function(outrider_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Woverloaded-virtual -Werror)
endfunction()

# outrider_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public headers are included as "platform/<dir>/x.h",
# "mission/x.h" and so on, from the src/ root.
function(outrider_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    outrider_warnings(${name})
endfunction()

# outrider_test(<name> SOURCES ... DEPS ...)
# One GoogleTest binary; its cases are registered with CTest one by one. The cases are listed
# when CTest runs, so cases made from files (a new level script) appear without a rebuild.
function(outrider_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    outrider_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 600)
endfunction()
