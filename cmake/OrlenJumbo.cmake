# Jumbo builds and precompiled headers.
#
# By default every library and test executable compiles in jumbo batches of ORLEN_JUMBO_BATCH_SIZE
# sources (an edit rebuilds one batch, not the library) with a precompiled header of what nearly
# every file includes: the standard library, the foundation's memory, log and array headers and,
# in test code, GoogleTest. -DORLEN_JUMBO=OFF builds file by file without precompiled headers,
# which also shows a file that only compiles beside its batch mates.
#
# The batches are written here rather than by CMake's own jumbo build, whose batch files include
# their sources by absolute path: ours name them relative to the source root, so a batch reads the
# same in every clone and ccache (with its base directory at the checkout) shares results between
# clones.
option(ORLEN_JUMBO "Compile in jumbo batches with precompiled headers (OFF: file by file)" ON)
set(ORLEN_JUMBO_BATCH_SIZE 8 CACHE STRING "Sources in one jumbo batch (0: one batch a target)")

# orlen_jumbo_sources(<target> <out-var> <sources...>): the sources to give the target, the batches
# that include them (the sources themselves stay listed, as headers, for editors).
function(orlen_jumbo_sources target out_var)
    set(_sources ${ARGN})
    if(NOT ORLEN_JUMBO OR NOT _sources)
        set(${out_var} ${_sources} PARENT_SCOPE)
        return()
    endif()
    set(_batches "")
    set(_text "")
    set(_count 0)
    set(_index 0)
    list(LENGTH _sources _total)
    set(_seen 0)
    foreach(_file IN LISTS _sources)
        file(RELATIVE_PATH _relative "${PROJECT_SOURCE_DIR}" "${_file}")
        string(APPEND _text "#include \"${_relative}\"\n")
        math(EXPR _count "${_count} + 1")
        math(EXPR _seen "${_seen} + 1")
        if((ORLEN_JUMBO_BATCH_SIZE GREATER 0 AND _count EQUAL ORLEN_JUMBO_BATCH_SIZE) OR _seen EQUAL _total)
            set(_batch "${CMAKE_CURRENT_BINARY_DIR}/Jumbo/${target}_${_index}.cpp")
            # Rewritten only when its list changes, so a re-run of CMake rebuilds nothing.
            file(CONFIGURE OUTPUT "${_batch}" CONTENT "// Jumbo batch of ${target}.\n${_text}" @ONLY)
            list(APPEND _batches "${_batch}")
            set(_text "")
            set(_count 0)
            math(EXPR _index "${_index} + 1")
        endif()
    endforeach()
    set_source_files_properties(${_sources} PROPERTIES HEADER_FILE_ONLY ON)
    set(${out_var} ${_batches} ${_sources} PARENT_SCOPE)
endfunction()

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

# Test code (test executables and the testing libraries) compiles at this optimisation: the tests
# exercise the libraries' optimised code, their own needs none, and it is most of the build's
# compile time (unoptimised it compiles a third faster than at -O1 and the tests run as fast).
set(ORLEN_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation of test code")

# orlen_precompile_headers(<target> PLATFORM|ENGINE|TEST [OWN] [VARIANT <name>]): the standard
# library, plus the foundation's headers above the platform layer, plus GoogleTest for test code.
# Targets of one kind and variant share one precompiled header, made by the first of them (their
# compile flags agree); a VARIANT names a set of targets whose flags differ from the kind's others
# (the platform layer's test code, the HOT libraries' optimisation), since a precompiled header
# only serves compiles made with the flags it was made with. OWN makes a target its own, for one
# with private compile options or definitions that no shared header was made with.
function(orlen_precompile_headers target kind)
    cmake_parse_arguments(ARG "OWN" "VARIANT" "" ${ARGN})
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
    set(_key ${kind}${ARG_VARIANT})
    get_property(_first GLOBAL PROPERTY ORLEN_PCH_OF_${_key})
    if(NOT _first AND kind STREQUAL "TEST" AND NOT ARG_OWN)
        # Test code's header is made by a target of its own: the first test executable comes before
        # the testing libraries, which would otherwise wait for it while it links them. The
        # Optimized variant (testing libraries that benchmarks link) compiles at the build's own
        # optimisation.
        set(_owner OrlenTest${ARG_VARIANT}PrecompiledHeader)
        set(_source ${PROJECT_BINARY_DIR}/${_owner}.cpp)
        if(NOT EXISTS ${_source})
            file(WRITE ${_source} "// The owner of the test code's precompiled header.\n")
        endif()
        add_library(${_owner} OBJECT ${_source})
        target_link_libraries(${_owner} PRIVATE OrlenFoundation GTest::gtest GTest::gmock)
        orlen_set_warnings(${_owner})
        if(NOT ARG_VARIANT)
            target_compile_options(${_owner} PRIVATE ${ORLEN_TEST_COMPILE_OPTIONS})
        endif()
        target_precompile_headers(${_owner} PRIVATE ${_headers})
        set_property(GLOBAL PROPERTY ORLEN_PCH_OF_${_key} ${_owner})
        set(_first ${_owner})
    endif()
    if(_first AND NOT ARG_OWN)
        target_precompile_headers(${target} REUSE_FROM ${_first})
    else()
        target_precompile_headers(${target} PRIVATE ${_headers})
        if(NOT _first)
            set_property(GLOBAL PROPERTY ORLEN_PCH_OF_${_key} ${target})
        endif()
    endif()
endfunction()
