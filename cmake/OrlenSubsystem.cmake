# One static library per subsystem folder and one GoogleTest executable beside it.
#
#   orlen_add_subsystem(<library> LABEL <ctest label> [DEPS <libraries...>] [TEST_DEPS <libraries...>])
#
# Called from the subsystem folder's CMakeLists.txt. Sources are every .cpp/.c under the folder
# except those in a Tests/ folder; tests are every .cpp under any Tests/ folder of the subsystem.
# The glob re-runs on every build, so adding a file needs no edit here.
function(orlen_add_subsystem library)
    cmake_parse_arguments(ARG "" "LABEL" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE _all_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    set(_sources "")
    set(_tests "")
    foreach(_file IN LISTS _all_sources)
        if(_file MATCHES "/Tests/")
            list(APPEND _tests "${_file}")
        elseif(_file MATCHES "/Fuzz/")
            # fuzz targets are added by orlen_add_fuzzer
        else()
            list(APPEND _sources "${_file}")
        endif()
    endforeach()

    add_library(${library} STATIC ${_sources})
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/artifacts/generated)
    target_link_libraries(${library} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
    orlen_set_warnings(${library})

    if(_tests)
        set(_test_exe ${library}Tests)
        add_executable(${_test_exe} ${_tests})
        target_link_libraries(${_test_exe} PRIVATE ${library} ${ARG_TEST_DEPS} OrlenTesting GTest::gmock)
        orlen_set_warnings(${_test_exe})
        gtest_discover_tests(${_test_exe}
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
    endif()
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
