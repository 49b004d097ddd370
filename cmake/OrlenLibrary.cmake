# One static library per library folder and one GoogleTest executable beside it.
#
#   orlen_add_library(<library> LABEL <ctest label> [DEPS <libraries...>] [TEST_DEPS <libraries...>]
#                     [PLAIN_TEST_MAIN] [SLOW_TESTS] [HOT] [OWN_BATCH_FOLDER <sub-folder>])
#
# Called from the library folder's CMakeLists.txt. Sources are every .cpp/.c under the folder
# except those in Tests/, Fuzz/ and Main/ folders; tests are every .cpp under any Tests/ folder of the
# library. The glob re-runs on every build, so adding a file needs no edit here.
#
# DEPS are the libraries this one builds on: all of them lower in the layer list of
# Runtime/README.md (tools/check_layers.py holds the list and checks every include against it).
# The test executable links the library, TEST_DEPS (test helpers and tools that sit on top of it)
# and the shared test main, which brings the foundation level of the test environment up; tests
# that need a higher level link its Runtime/Testing library and name the level in one source with
# ORLEN_TEST_LEVEL. PLAIN_TEST_MAIN takes the platform layer's test main instead (GoogleTest's
# with the process's own temporary directory, Runtime/Testing/Platform), for the platform layer
# below the foundation. SLOW_TESTS marks the executable whose tests take a large share of the test
# stage (whole runs of the player): ctest starts its shards first and it has twice as many, so that
# on few cores they do not run on alone at the end while the other cores idle. HOT marks a library
# whose code runs hot in the AddressSanitizer build: the fuzz targets feed it, or the tests run it
# over whole bundles (the content builder). That build compiles unoptimised, which halves its
# compiling; a HOT library keeps ORLEN_HOT_OPTIMIZATION there, so that the time-boxed fuzz runs
# get through as many inputs and the tests do not wait on unoptimised decoders and writers.
function(orlen_add_library library)
    cmake_parse_arguments(ARG "PLAIN_TEST_MAIN;SLOW_TESTS;HOT" "LABEL;OWN_BATCH_FOLDER" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE _all_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    # A sub-folder with a CMakeLists.txt of its own is a library stacked on this one.
    file(GLOB_RECURSE _nested_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
    set(_nested_folders "")
    foreach(_list IN LISTS _nested_lists)
        get_filename_component(_folder "${_list}" DIRECTORY)
        list(APPEND _nested_folders "${_folder}/")
    endforeach()
    set(_sources "")
    set(_tests "")
    foreach(_file IN LISTS _all_sources)
        set(_nested FALSE)
        foreach(_folder IN LISTS _nested_folders)
            string(FIND "${_file}" "${_folder}" _position)
            if(_position EQUAL 0)
                set(_nested TRUE)
            endif()
        endforeach()
        if(_nested)
            continue()
        endif()
        file(RELATIVE_PATH _relative "${CMAKE_CURRENT_SOURCE_DIR}" "${_file}")
        if(_relative MATCHES "(^|/)Tests/")
            list(APPEND _tests "${_file}")
        elseif(_relative MATCHES "(^|/)Fuzz/")
            # fuzz targets are added by orlen_add_fuzzer
        elseif(_relative MATCHES "(^|/)Main/")
            # program mains are added by orlen_add_program
        else()
            list(APPEND _sources "${_file}")
        endif()
    endforeach()

    if(ORLEN_TEST_NAME_FILTER AND _tests)
        orlen_filter_test_sources(_tests)
    endif()

    # OWN_BATCH_FOLDER: that folder's sources are compiled apart from the rest (in jumbo batches of
    # their own, without the precompiled header), so that the caller can give them compile settings
    # no other source sees; the sources to set them on are in ${library}_OWN_BATCH_SOURCES.
    set(_own_batch "")
    if(ARG_OWN_BATCH_FOLDER)
        set(_rest "")
        foreach(_file IN LISTS _sources)
            string(FIND "${_file}" "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_OWN_BATCH_FOLDER}/" _position)
            if(_position EQUAL 0)
                list(APPEND _own_batch "${_file}")
            else()
                list(APPEND _rest "${_file}")
            endif()
        endforeach()
        set(_sources ${_rest})
        orlen_jumbo_sources(${library}_OwnBatch _own_batch ${_own_batch})
        set_source_files_properties(${_own_batch} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        set(${library}_OWN_BATCH_SOURCES ${_own_batch} PARENT_SCOPE)
    endif()
    orlen_jumbo_sources(${library} _sources ${_sources})
    add_library(${library} STATIC ${_sources} ${_own_batch})
    orlen_record_library_folder(${library})
    target_compile_options(${library} PRIVATE ${ORLEN_COVERAGE_FLAGS})
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/artifacts/generated)
    target_link_libraries(${library} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
    orlen_set_warnings(${library})
    if(ARG_PLAIN_TEST_MAIN)
        set(_kind PLATFORM)
    else()
        set(_kind ENGINE)
    endif()
    set(_variant "")
    if(ARG_HOT)
        orlen_compile_hot(${library} _variant)
    endif()
    orlen_precompile_headers(${library} ${_kind} ${_variant})

    if(_tests)
        set(_test_exe ${library}Tests)
        orlen_jumbo_sources(${_test_exe} _tests ${_tests})
        add_executable(${_test_exe} ${_tests})
        orlen_sanitizer_defaults(${_test_exe})
        if(ARG_PLAIN_TEST_MAIN)
            set(_main OrlenTestingPlatformMain GTest::gmock)
        else()
            set(_main OrlenTestingFoundationMain)
        endif()
        target_link_libraries(${_test_exe} PRIVATE ${library} ${ARG_TEST_DEPS} ${_main})
        orlen_set_warnings(${_test_exe})
        target_compile_options(${_test_exe} PRIVATE ${ORLEN_TEST_COMPILE_OPTIONS})
        if(ARG_PLAIN_TEST_MAIN)
            orlen_precompile_headers(${_test_exe} PLATFORM VARIANT TEST) # the platform layer's test main, no foundation
        else()
            orlen_precompile_headers(${_test_exe} TEST)
        endif()
        set(_slow "")
        if(ARG_SLOW_TESTS)
            set(_slow SLOW)
        endif()
        orlen_add_tests(${_test_exe} ${ARG_LABEL} ${_slow})
        add_dependencies(OrlenTests ${_test_exe})
    endif()
endfunction()

# A program of the engine: orlen_add_program(<name> <source> DEPS <libraries...>), its main in a
# Main/ folder of a library (left out of the library, which test executables also link).
function(orlen_add_program name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${name} ${source})
    orlen_sanitizer_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    orlen_set_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# ORLEN_TEST_NAME_FILTER (a regular expression over "Suite.Test" names) leaves out the test sources
# none of whose tests match it: the ThreadSanitizer build compiles only the sources of the threaded
# suites. Sources that define no test (fixtures, stand-ins, the test level) stay while any test does.
function(orlen_filter_test_sources list_variable)
    set(_kept "")
    set(_any_test FALSE)
    foreach(_file IN LISTS ${list_variable})
        file(STRINGS "${_file}" _declarations REGEX "^[ \t]*TEST(_F|_P)?\\(")
        if(NOT _declarations)
            list(APPEND _kept "${_file}")
            continue()
        endif()
        foreach(_declaration IN LISTS _declarations)
            if(_declaration MATCHES "TEST(_F|_P)?\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
                if("${CMAKE_MATCH_2}.${CMAKE_MATCH_3}" MATCHES "${ORLEN_TEST_NAME_FILTER}")
                    list(APPEND _kept "${_file}")
                    set(_any_test TRUE)
                    break()
                endif()
            endif()
        endforeach()
    endforeach()
    if(NOT _any_test)
        set(_kept "")
    endif()
    set(${list_variable} "${_kept}" PARENT_SCOPE)
endfunction()

# The CTest tests of a GoogleTest executable. With N = ORLEN_TEST_SHARDS > 0 (every build ./orlen
# makes) the executable runs as N shards through GoogleTest's own sharding, spread over the cores by
# ctest -j: a process starts the managed runtime and the display once a shard, not once a test, and
# nothing runs at build time; ./orlen re-runs each test of a failed shard alone. GTEST_FILTER in the
# environment narrows every shard alike. With 0 every GoogleTest test is one CTest test, listed by
# running the executable after it is linked. SLOW: twice the shards, and a cost that has ctest start
# them before the others (until a run has recorded every test's real time).
function(orlen_add_tests test_exe label)
    cmake_parse_arguments(ARG "SLOW" "" "" ${ARGN})
    if(ORLEN_TEST_SHARDS GREATER 0)
        set(_shards ${ORLEN_TEST_SHARDS})
        set(_cost 0)
        if(ARG_SLOW)
            math(EXPR _shards "${ORLEN_TEST_SHARDS} * 2")
            set(_cost 1000)
        endif()
        math(EXPR _last "${_shards} - 1")
        foreach(_shard RANGE ${_last})
            add_test(NAME ${test_exe}.shard${_shard} COMMAND ${test_exe})
            set_tests_properties(${test_exe}.shard${_shard} PROPERTIES
                LABELS ${label} TIMEOUT 900 COST ${_cost}
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_shard}")
        endforeach()
    else()
        gtest_discover_tests(${test_exe}
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS ${label} TIMEOUT 300)
    endif()
endfunction()

# A test-helper library under Runtime/Testing: orlen_add_testing_library(<library> DEPS <libraries...>).
# Sources in a Main/ folder form <library>Main instead, a program main of its own: in a jumbo batch
# beside the helpers it would come along with them into programs that have their own main (the
# benchmarks and fuzz targets). PLATFORM marks the helpers of the platform layer, which sits below
# the foundation and compiles without its headers.
function(orlen_add_testing_library library)
    cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADER;PLATFORM" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE _all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(_sources "")
    set(_main_sources "")
    foreach(_file IN LISTS _all_sources)
        file(RELATIVE_PATH _relative "${CMAKE_CURRENT_SOURCE_DIR}" "${_file}")
        if(_relative MATCHES "^Main/")
            list(APPEND _main_sources "${_file}")
        else()
            list(APPEND _sources "${_file}")
        endif()
    endforeach()
    if(_sources)
        orlen_jumbo_sources(${library} _sources ${_sources})
        add_library(${library} STATIC ${_sources})
        orlen_record_library_folder(${library})
        target_link_libraries(${library} PUBLIC ${ARG_DEPS})
        orlen_set_warnings(${library})
        # The benchmarks link these libraries too, and a program keeps one copy of each of the
        # engine's inline functions, from whichever object the linker meets first: unoptimised
        # copies from here would run in the engine code a benchmark measures (a third of the
        # loading benchmark's instructions). Where the benchmarks are built, these compile at the
        # libraries' own optimisation.
        set(_variant "")
        if(ORLEN_BUILDS_BENCHMARKS)
            set(_variant VARIANT Optimized)
        else()
            target_compile_options(${library} PRIVATE ${ORLEN_TEST_COMPILE_OPTIONS})
        endif()
        set(_own "")
        if(ARG_OWN_PRECOMPILED_HEADER)
            set(_own OWN)
        endif()
        if(ARG_PLATFORM)
            orlen_precompile_headers(${library} PLATFORM OWN)
        else()
            # The test code's shared header holds GoogleTest, so every library compiled with it
            # takes GoogleTest's definitions too (a header made with other definitions goes unused).
            target_link_libraries(${library} PRIVATE GTest::gtest GTest::gmock)
            orlen_precompile_headers(${library} TEST ${_own} ${_variant})
        endif()
    else()
        add_library(${library} INTERFACE)
        target_link_libraries(${library} INTERFACE ${ARG_DEPS})
    endif()
    if(_main_sources)
        add_library(${library}Main STATIC ${_main_sources})
        target_link_libraries(${library}Main PUBLIC ${library})
        orlen_set_warnings(${library}Main)
        target_compile_options(${library}Main PRIVATE ${ORLEN_TEST_COMPILE_OPTIONS})
    endif()
endfunction()

# orlen_compile_hot(<target> <variant-var>): the target compiles at ORLEN_HOT_OPTIMIZATION (when set);
# <variant-var> receives the precompiled-header variant arguments that match.
function(orlen_compile_hot target variant_var)
    set(${variant_var} "" PARENT_SCOPE)
    if(ORLEN_HOT_OPTIMIZATION)
        target_compile_options(${target} PRIVATE ${ORLEN_HOT_OPTIMIZATION})
        set(${variant_var} VARIANT HOT PARENT_SCOPE)
    endif()
endfunction()

# The precompiled-header kind of a program in the current folder: the platform layer's, or the
# engine's (with the foundation's headers).
function(orlen_folder_header_kind kind_var)
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/Platform/" _position)
    if(_position EQUAL 0)
        set(${kind_var} PLATFORM PARENT_SCOPE)
    else()
        set(${kind_var} ENGINE PARENT_SCOPE)
    endif()
endfunction()

# A libFuzzer target: orlen_add_fuzzer(<name> <source> DEPS <libraries...> [OPTIONS <flags...>]).
# Only in the fuzz build. It compiles like the HOT libraries it feeds, and shares their precompiled
# header. OPTIONS are libFuzzer flags of this target alone, written to fuzz-options/<name>, which
# .ci/fuzz adds to the command line.
function(orlen_add_fuzzer name source)
    cmake_parse_arguments(ARG "" "" "DEPS;OPTIONS" ${ARGN})
    if(NOT ORLEN_FUZZ)
        return()
    endif()
    add_executable(${name} ${source})
    orlen_sanitizer_defaults(${name})
    target_compile_options(${name} PRIVATE ${ORLEN_COVERAGE_FLAGS})
    orlen_compile_hot(${name} _variant)
    orlen_folder_header_kind(_kind)
    orlen_precompile_headers(${name} ${_kind} ${_variant})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    add_dependencies(OrlenFuzzers ${name})
    set(_options_file ${PROJECT_BINARY_DIR}/fuzz-options/${name})
    if(ARG_OPTIONS)
        list(JOIN ARG_OPTIONS " " _options)
        file(WRITE ${_options_file} "${_options}\n")
    else()
        file(REMOVE ${_options_file})
    endif()
endfunction()

# The seed corpus of a fuzz target, written at fuzz time by a small program of its own:
# orlen_add_fuzz_seeds(<fuzzer> <source> DEPS <libraries...>). The program is built beside the
# targets as fuzz-seeds/<fuzzer> and is run with the target's corpus folder before the target runs
# (.ci/fuzz). Only in the fuzz build.
function(orlen_add_fuzz_seeds fuzzer source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT ORLEN_FUZZ)
        return()
    endif()
    add_executable(${fuzzer}Seeds ${source})
    orlen_sanitizer_defaults(${fuzzer}Seeds)
    target_link_libraries(${fuzzer}Seeds PRIVATE ${ARG_DEPS})
    set_target_properties(${fuzzer}Seeds PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz-seeds OUTPUT_NAME ${fuzzer})
    add_dependencies(OrlenFuzzers ${fuzzer}Seeds)
endfunction()


# Embeds text files in a library as string constants, so that a program carries them without
# reading a source tree at run time (cmake/EmbedTextSources.cmake):
#   orlen_embed_texts(<library> HEADER <include path> FUNCTION <name> FILES <files...>)
# The header declares `const char* <FUNCTION>(const char* fileName)` and `<FUNCTION>Names`; the files
# are embedded in the order given. Files another target writes are named as that target's outputs.
function(orlen_embed_texts library)
    cmake_parse_arguments(ARG "" "HEADER;FUNCTION" "FILES" ${ARGN})
    list(JOIN ARG_FILES "|" _file_list)
    set(_source ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.gen.cpp)
    add_custom_command(
        OUTPUT ${_source}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_source} -DHEADER=${ARG_HEADER} -DFUNCTION=${ARG_FUNCTION} "-DFILES=${_file_list}"
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextSources.cmake
        DEPENDS ${ARG_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextSources.cmake
        COMMENT "Embedding the texts of ${ARG_FUNCTION}" VERBATIM)
    target_sources(${library} PRIVATE ${_source})
endfunction()

# The folder of every library, for the seam census, which names a seam's declaring library by the
# folder of the source that defines it (orlen_write_library_folders writes the table).
function(orlen_record_library_folder library)
    file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(GLOBAL APPEND PROPERTY ORLEN_LIBRARY_LOCATIONS "${_folder}|${library}")
endfunction()

function(orlen_write_library_folders)
    get_property(_locations GLOBAL PROPERTY ORLEN_LIBRARY_LOCATIONS)
    set(_text "// Generated by the build: each library's folder and name.\n")
    foreach(_location IN LISTS _locations)
        string(REPLACE "|" ";" _pair "${_location}")
        list(GET _pair 0 _folder)
        list(GET _pair 1 _library)
        string(APPEND _text "{\"${_folder}\", \"${_library}\"},\n")
    endforeach()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/artifacts/generated/common/runtime/LibraryFolders.gen.inc CONTENT "${_text}")
endfunction()
