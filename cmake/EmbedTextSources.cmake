# Writes a C++ source that holds text files as string constants, so a program carries them without
# reading its source tree at run time. Run as a script:
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<include path> -DFUNCTION=<name> -DFILES=<a|b|...> -P EmbedTextSources.cmake
# The source defines `const char* <FUNCTION>(const char* fileName)` (null for a name it lacks) and
# `<FUNCTION>Names`, a null-ended list of the file names, in the order given.
set(_body "// Written by the build from the text sources beside the program; not edited by hand.\n")
string(APPEND _body "#include \"${HEADER}\"\n#include <cstring>\n\nnamespace\n{\nstruct EmbeddedText\n{\n    const char* name;\n    const char* text;\n};\n\nconst EmbeddedText kEmbeddedTexts[] = {\n")
set(_names "")
string(REPLACE "|" ";" _files "${FILES}")
foreach(_file IN LISTS _files)
    get_filename_component(_name "${_file}" NAME)
    file(READ "${_file}" _text)
    if(_text MATCHES "\\)orlen_text\"")
        message(FATAL_ERROR "${_file} holds the text's closing delimiter")
    endif()
    string(APPEND _body "    {\"${_name}\", R\"orlen_text(${_text})orlen_text\"},\n")
    string(APPEND _names "    \"${_name}\",\n")
endforeach()
string(APPEND _body "};\n} // namespace\n\nconst char* ${FUNCTION}(const char* fileName)\n{\n    for (const EmbeddedText& entry : kEmbeddedTexts)\n        if (std::strcmp(entry.name, fileName) == 0)\n            return entry.text;\n    return nullptr;\n}\n\nconst char* const ${FUNCTION}Names[] = {\n${_names}    nullptr,\n};\n")
# Rewritten only when it changes, so an unchanged text rebuilds nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" _old)
    if(_old STREQUAL _body)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${_body}")
