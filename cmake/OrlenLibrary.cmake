# One static library per library folder and one GoogleTest executable beside it.
#
#   orlen_add_library(<library> LABEL <ctest label> [DEPS <libraries...>] [TEST_DEPS <libraries...>]
#                     [PLAIN_TEST_MAIN])
#
# Called from the library folder's CMakeLists.txt. Sources are every .cpp/.c under the folder
# except those in Tests/ and Fuzz/ folders; tests are every .cpp under any Tests/ folder of the
# library. The glob re-runs on every build, so adding a file needs no edit here.
#
# DEPS are the libraries this one builds on: all of them lower in the layer list of
# Runtime/README.md (tools/check_layers.py holds the list and checks every include against it).
# The test executable links the library, TEST_DEPS (test helpers and tools that sit on top of it)
# and the shared test main, which brings the foundation level of the test environment up; tests
# that need a higher level link its Runtime/Testing library and name the level in one source with
# ORLEN_TEST_LEVEL. PLAIN_TEST_MAIN takes GoogleTest's own main instead, for the platform layer
# below the foundation.
function(orlen_add_library library)
    cmake_parse_arguments(ARG "PLAIN_TEST_MAIN" "LABEL" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE _all_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    set(_sources "")
    set(_tests "")
    foreach(_file IN LISTS _all_sources)
        file(RELATIVE_PATH _relative "${CMAKE_CURRENT_SOURCE_DIR}" "${_file}")
        if(_relative MATCHES "(^|/)Tests/")
            list(APPEND _tests "${_file}")
        elseif(_relative MATCHES "(^|/)Fuzz/")
            # fuzz targets are added by orlen_add_fuzzer
        else()
            list(APPEND _sources "${_file}")
        endif()
    endforeach()

    add_library(${library} STATIC ${_sources})
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/artifacts/generated)
    target_link_libraries(${library} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
    set_target_properties(${library} PROPERTIES ORLEN_LABEL "${ARG_LABEL}")
    orlen_set_warnings(${library})

    if(_tests)
        set(_test_exe ${library}Tests)
        add_executable(${_test_exe} ${_tests})
        if(ARG_PLAIN_TEST_MAIN)
            set(_main GTest::gtest_main GTest::gmock)
        else()
            set(_main OrlenTestingFoundation)
        endif()
        target_link_libraries(${_test_exe} PRIVATE ${library} ${ARG_TEST_DEPS} ${_main})
        orlen_set_warnings(${_test_exe})
        gtest_discover_tests(${_test_exe}
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
    endif()
endfunction()

# A test-helper library under Runtime/Testing: orlen_add_testing_library(<library> DEPS <libraries...>).
function(orlen_add_testing_library library)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(_sources)
        add_library(${library} STATIC ${_sources})
        target_link_libraries(${library} PUBLIC ${ARG_DEPS})
    else()
        add_library(${library} INTERFACE)
        target_link_libraries(${library} INTERFACE ${ARG_DEPS})
        return()
    endif()
    orlen_set_warnings(${library})
endfunction()

# A libFuzzer target: orlen_add_fuzzer(<name> <source> DEPS <libraries...>). Only in the fuzz build.
function(orlen_add_fuzzer name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT ORLEN_FUZZ)
        return()
    endif()
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    add_dependencies(OrlenFuzzers ${name})
endfunction()
