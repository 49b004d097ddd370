/*
 * Runs one parse of shader text from set-up to tear-down, and decides which named sub-programs
 * suit the current renderer. ParseText fills the shared context, puts a default state at the
 * bottom of the state stack, runs the scanner and grammar, then undoes this set-up whatever the
 * outcome. The renderer filter looks for a fixed word per renderer kind, or for the GL kinds named
 * by constants, for a fragment from a list that has to be set beforehand.
 */
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Core/Pipeform/ParseContext.h"
#include "Runtime/Shaders/Core/Pipeform/ParserActions.h"
#include "Runtime/Shaders/Core/Pipeform/ParserStateStack.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformLexer.h"

namespace
{
std::vector<std::string> s_AcceptedGLESProgramFragments;
}

namespace Pipeform
{
ParserShader* ParseText(const char* text, size_t length, int rendererKind, ShaderErrors& errors)
{
    // Skips a UTF-8 byte order mark; the length test comes first so that no byte past a short text
    // is read.
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    ParseContext& context = GetParseContext();
    context.rendererKind = rendererKind;
    context.errors = &errors;
    const size_t bottom = GetStateCount();
    PushDefaultState();
    ParserShader* result = new ParserShader();
    context.result = result;
    CreateTokenStringStack();

    BeginScan(text, length);
    const int status = Parse();
    EndScan();
    DestroyTokenStringStack();
    // Programs still in the slots belong to a pass that was not built, as BuildPass empties them.
    Grammar::ClearProgramSlots();

    // An aborted parse leaves the copies of its open blocks.
    while (GetStateCount() > bottom)
        PopState();
    // The errors pointer refers to the caller's object, so it must not outlast this call.
    context = ParseContext();
    if (status != 0)
    {
        delete result;
        return nullptr;
    }
    return result;
}

bool RendererFilterSkips(int rendererKind, const char* rendererName)
{
    if (rendererName == nullptr)
        return false;
    const char* required = nullptr;
    switch (rendererKind)
    {
        case 0: required = "opengl"; break;
        case 1: required = "d3d9"; break;
        case 2: required = "d3d11"; break;
        case 3: required = "ps3"; break;
        case 6: required = "xbox360"; break;
        case 12: required = "psp2"; break;
        case 13: required = "ps4"; break;
        case 14: required = "xboxone"; break;
        // One matching fragment is enough to keep the sub-program. With an empty list, every named
        // sub-program is skipped for these renderers.
        case kGfxRendererOpenGLES20:
        case kGfxRendererOpenGLES3x:
        case kGfxRendererOpenGLCore:
            for (const std::string& fragment : s_AcceptedGLESProgramFragments)
                if (std::strstr(rendererName, fragment.c_str()) != nullptr)
                    return false;
            return true;
        default: return false;
    }
    // This is a substring test: for kind 1, a name "d3d9 " is kept despite its space, and "d3d11"
    // is skipped.
    return std::strstr(rendererName, required) == nullptr;
}

void SetAcceptedGLESProgramFragments(const char* const* fragments, int count)
{
    s_AcceptedGLESProgramFragments.clear();
    for (int i = 0; i < count && i < 10; ++i)
        s_AcceptedGLESProgramFragments.emplace_back(fragments[i]);
}

void AcceptDeviceGLESProgramFragments()
{
    // The targets are listed as "gles3 ": with the space a sub-program named "gles3" would match none.
    std::string names[10];
    const char* fragments[10] = {};
    int count = 0;
    const GraphicsCapsGL& gl = gGraphicsCaps.gl;
    for (int i = 0; i < gl.shaderTargetCount && i < 10; ++i)
    {
        if (gl.shaderTargets[i] == nullptr)
            continue;
        std::string name(gl.shaderTargets[i]);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            continue;
        names[count] = name;
        // The pointer stays valid because names is a fixed array whose used elements are not
        // changed again; SetAcceptedGLESProgramFragments copies the text before the array goes out
        // of scope.
        fragments[count] = names[count].c_str();
        ++count;
    }
    SetAcceptedGLESProgramFragments(fragments, count);
}
}
