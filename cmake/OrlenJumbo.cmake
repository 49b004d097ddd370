# Jumbo builds and precompiled headers.
#
# By default every library and test executable compiles in jumbo batches (CMake's unity build:
# ORLEN_JUMBO_BATCH_SIZE sources a batch, so an edit rebuilds one batch, not the library) with a
# precompiled header of what nearly every file includes: the standard library, the foundation's
# memory, log and array headers and, in tests, GoogleTest. -DORLEN_JUMBO=OFF builds file by file
# without precompiled headers, which also shows a file that only compiles beside its batch mates.
option(ORLEN_JUMBO "Compile in jumbo batches with precompiled headers (OFF: file by file)" ON)
set(ORLEN_JUMBO_BATCH_SIZE 8 CACHE STRING "Sources in one jumbo batch")

if(ORLEN_JUMBO)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORLEN_JUMBO_BATCH_SIZE})
endif()

set(ORLEN_PCH_STANDARD_LIBRARY
    <algorithm> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <limits>
    <map> <memory> <new> <string> <string_view> <type_traits> <utility> <vector>)
# Named relative to the source root (as the sources include them), so that the generated header
# reads the same in every clone and ccache can share its results between clones.
set(ORLEN_PCH_FOUNDATION
    [["Runtime/Core/Foundation/Log/LogAssert.h"]]
    [["Runtime/Core/Foundation/Memory/MemoryManager.h"]]
    [["Runtime/Core/Foundation/Containers/dynamic_array.h"]])
set(ORLEN_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

# Test code (test executables and the testing libraries) compiles at this optimisation in every
# build: the tests exercise the libraries' optimised code, their own needs none, and it is most of
# the build's compile time.
set(ORLEN_TEST_OPTIMIZATION "-O1" CACHE STRING "Optimisation of test code")

# orlen_precompile_headers(<target> PLATFORM|ENGINE|TEST [OWN]): the standard library, plus the
# foundation's headers above the platform layer, plus GoogleTest for test code. Targets of one kind
# share one precompiled header, made by the first of them (their compile flags agree); OWN makes a
# target its own, for one with private compile options or definitions that the shared header was
# not made with.
function(orlen_precompile_headers target kind)
    cmake_parse_arguments(ARG "OWN" "" "" ${ARGN})
    if(NOT ORLEN_JUMBO)
        return()
    endif()
    set(_headers ${ORLEN_PCH_STANDARD_LIBRARY})
    if(NOT kind STREQUAL "PLATFORM")
        list(APPEND _headers ${ORLEN_PCH_FOUNDATION})
    endif()
    if(kind STREQUAL "TEST")
        list(APPEND _headers ${ORLEN_PCH_TESTS})
    endif()
    get_property(_first GLOBAL PROPERTY ORLEN_PCH_OF_${kind})
    if(NOT _first AND kind STREQUAL "TEST" AND NOT ARG_OWN)
        # Test code's header is made by a target of its own: the first test executable comes before
        # the testing libraries, which would otherwise wait for it while it links them.
        set(_source ${PROJECT_BINARY_DIR}/OrlenTestPrecompiledHeader.cpp)
        if(NOT EXISTS ${_source})
            file(WRITE ${_source} "// The owner of the test code's precompiled header.\n")
        endif()
        add_library(OrlenTestPrecompiledHeader OBJECT ${_source})
        target_link_libraries(OrlenTestPrecompiledHeader PRIVATE OrlenFoundation GTest::gtest GTest::gmock)
        orlen_set_warnings(OrlenTestPrecompiledHeader)
        target_compile_options(OrlenTestPrecompiledHeader PRIVATE ${ORLEN_TEST_OPTIMIZATION})
        target_precompile_headers(OrlenTestPrecompiledHeader PRIVATE ${_headers})
        set_property(GLOBAL PROPERTY ORLEN_PCH_OF_TEST OrlenTestPrecompiledHeader)
        set(_first OrlenTestPrecompiledHeader)
    endif()
    if(_first AND NOT ARG_OWN)
        target_precompile_headers(${target} REUSE_FROM ${_first})
    else()
        target_precompile_headers(${target} PRIVATE ${_headers})
        if(NOT _first)
            set_property(GLOBAL PROPERTY ORLEN_PCH_OF_${kind} ${target})
        endif()
    endif()
endfunction()
