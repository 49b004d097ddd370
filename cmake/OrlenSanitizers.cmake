# ORLEN_SANITIZE=address,undefined or thread instruments the build (test code: see below).
if(ORLEN_SANITIZE)
    # Line tables (-g1) are enough for the sanitizers' stack traces and cost far less to build.
    set(_orlen_san_flags -fsanitize=${ORLEN_SANITIZE} -fno-omit-frame-pointer -g1)
    if(ORLEN_SANITIZE MATCHES "undefined")
        list(APPEND _orlen_san_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${_orlen_san_flags})
    add_link_options(-fsanitize=${ORLEN_SANITIZE})
    add_compile_definitions(ORLEN_SANITIZER_BUILD=1)
    if(ORLEN_SANITIZE MATCHES "thread")
        add_compile_definitions(ORLEN_THREAD_SANITIZER=1)
    endif()
    if(ORLEN_SANITIZE MATCHES "address")
        add_compile_definitions(ORLEN_ADDRESS_SANITIZER=1)
        # Every test runs in a process of its own: a position-dependent executable starts in half
        # the time (the dynamic loader has no relocations of the instrumented globals to apply).
        add_link_options(-no-pie)
    endif()
endif()

# Test code (test executables, the testing libraries, the test precompiled header) compiles with
# these options. Under AddressSanitizer + UndefinedBehaviorSanitizer it is left uninstrumented: the
# code the tests exercise is the libraries', which stay instrumented, and the sanitizer runtimes
# linked into every test executable still check every allocation and every call into that code,
# while the instrumentation made test code compile about twice as slowly. (Under ThreadSanitizer
# test code stays instrumented: the threaded suites' own threads share memory with the libraries'.)
set(ORLEN_TEST_COMPILE_OPTIONS ${ORLEN_TEST_OPTIMIZATION})
if(ORLEN_SANITIZE MATCHES "address")
    list(APPEND ORLEN_TEST_COMPILE_OPTIONS -fno-sanitize=${ORLEN_SANITIZE})
endif()

# The optimisation of the HOT libraries (see orlen_add_library) and of the fuzz targets, where the
# build's own is lower; empty: the build's own.
set(ORLEN_HOT_OPTIMIZATION "" CACHE STRING "Optimisation of the HOT libraries and the fuzz targets")

# ORLEN_FUZZ adds the libFuzzer targets to an AddressSanitizer build with clang: the engine's
# libraries and the fuzz targets are instrumented for coverage (only the fuzz targets link libFuzzer
# itself), so one build serves the sanitized tests and the fuzz runs. Test code is not instrumented:
# nothing fuzzes it, and the instrumentation slows its compilation.
if(ORLEN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORLEN_FUZZ needs clang (./orlen build asan selects it)")
    endif()
    if(NOT ORLEN_SANITIZE MATCHES "address")
        message(FATAL_ERROR "ORLEN_FUZZ needs ORLEN_SANITIZE=address,undefined")
    endif()
    set(ORLEN_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
    add_custom_target(OrlenFuzzers)
endif()

# Every executable of an AddressSanitizer build links the runtime options it must start with
# (orlen_sanitizer_defaults, called wherever an executable is made).
if(ORLEN_SANITIZE MATCHES "address")
    add_library(OrlenSanitizerDefaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
endif()
function(orlen_sanitizer_defaults target)
    if(TARGET OrlenSanitizerDefaults)
        target_link_libraries(${target} PRIVATE OrlenSanitizerDefaults)
    endif()
endfunction()

# Programs the build itself runs (the sample data writers) run instrumented in a sanitizer build:
# with the project's suppressions, so that what the libraries under them keep until exit (the
# managed runtime's tables, oneTBB's and GDCM's) does not fail the build, as in the tests.
set(ORLEN_BUILD_TOOL_LAUNCHER "")
if(ORLEN_SANITIZE MATCHES "address")
    set(ORLEN_BUILD_TOOL_LAUNCHER ${CMAKE_COMMAND} -E env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/.ci/lsan.supp:print_suppressions=0")
endif()
