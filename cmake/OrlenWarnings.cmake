# Warnings for the project's own targets (not for third-party code).
function(orlen_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
    # In a jumbo batch every source is an included file, so gcc would warn about each test class
    # built on a fixture of an anonymous namespace; the fixture is still private to its source.
    if(ORLEN_JUMBO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
