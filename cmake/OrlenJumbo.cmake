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

# orlen_precompile_headers(<target> [FOUNDATION] [TESTS]): the standard library, plus the
# foundation's headers for targets above the platform layer, plus GoogleTest for tests.
function(orlen_precompile_headers target)
    if(NOT ORLEN_JUMBO)
        return()
    endif()
    cmake_parse_arguments(ARG "FOUNDATION;TESTS" "" "" ${ARGN})
    set(_headers ${ORLEN_PCH_STANDARD_LIBRARY})
    if(ARG_FOUNDATION)
        list(APPEND _headers ${ORLEN_PCH_FOUNDATION})
    endif()
    if(ARG_TESTS)
        list(APPEND _headers ${ORLEN_PCH_TESTS})
    endif()
    target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()
