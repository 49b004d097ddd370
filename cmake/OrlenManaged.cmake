# C# assemblies compiled by mcs into the build tree.
#
#   orlen_add_managed_assembly(<name> SOURCES <files...> [REFERENCES <refs...>] [OUTPUT_DIR <dir>])
#
# Writes <OUTPUT_DIR>/<name>.dll (OUTPUT_DIR defaults to ${PROJECT_BINARY_DIR}/Managed) through the
# custom target <name>Assembly, built with ALL. A reference that names an assembly added earlier
# with this function (its <name>) links that assembly's file and builds after it; any other
# reference ("System.Core.dll", an absolute path) goes to mcs as it stands. The assembly's file
# path is kept in the target property ORLEN_ASSEMBLY_FILE, so executables that load it can take
# the path from $<TARGET_PROPERTY:<name>Assembly,ORLEN_ASSEMBLY_FILE>.
find_program(ORLEN_MCS_EXECUTABLE mcs)

function(orlen_add_managed_assembly name)
    cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;REFERENCES" ${ARGN})
    if(NOT ORLEN_MCS_EXECUTABLE)
        message(FATAL_ERROR "orlen_add_managed_assembly(${name}): mcs not found (Debian package mono-mcs)")
    endif()
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "orlen_add_managed_assembly(${name}): no SOURCES")
    endif()
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR ${PROJECT_BINARY_DIR}/Managed)
    endif()
    set(_output ${ARG_OUTPUT_DIR}/${name}.dll)

    set(_reference_flags "")
    set(_reference_files "")
    set(_reference_targets "")
    foreach(_reference IN LISTS ARG_REFERENCES)
        if(TARGET ${_reference}Assembly)
            get_target_property(_file ${_reference}Assembly ORLEN_ASSEMBLY_FILE)
            list(APPEND _reference_flags "-r:${_file}")
            list(APPEND _reference_files ${_file})
            list(APPEND _reference_targets ${_reference}Assembly)
        else()
            list(APPEND _reference_flags "-r:${_reference}")
        endif()
    endforeach()

    add_custom_command(
        OUTPUT ${_output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
        COMMAND ${ORLEN_MCS_EXECUTABLE} -nologo -target:library -debug- -optimize+ -warnaserror+
                "-out:${_output}" ${_reference_flags} ${ARG_SOURCES}
        DEPENDS ${ARG_SOURCES} ${_reference_files}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        COMMENT "Compiling the managed assembly ${name}.dll"
        VERBATIM)
    add_custom_target(${name}Assembly ALL DEPENDS ${_output})
    set_target_properties(${name}Assembly PROPERTIES ORLEN_ASSEMBLY_FILE ${_output})
    if(_reference_targets)
        add_dependencies(${name}Assembly ${_reference_targets})
    endif()
endfunction()
