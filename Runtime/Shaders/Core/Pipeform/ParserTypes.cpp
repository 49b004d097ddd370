/*
 * Supplies the behaviour of the parser's data types: recording channel bindings, setting the
 * render state that holds before a shader changes it, and deleting the parsed tree. Ownership runs
 * downwards from shader to sub-shaders, passes, programs and sub-programs, with each level
 * deleting the one below.
 */
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include <cctype>
#include <cstring>
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"

namespace Pipeform
{
// The two range checks are separate, so a target of -1 still records the source. Bind(2, 1) stores
// 2 in sources[1], sets bit 1 (0x2) in targetMask and bit 2 (0x4) in sourceMask. A later call for
// the same target replaces its source.
void ChannelBindings::Bind(int32_t source, int32_t target)
{
    if (target >= 0 && target < kTargetCount)
    {
        sources[target] = source;
        targetMask |= 1u << target;
    }
    if (source >= 0 && source < 32)
        sourceMask |= 1u << source;
}

int32_t GetSourceChannelForName(const char* name)
{
    // The position in this table is the channel number, and IsValidChannelBinding counts on the
    // order. The whole name must match: "TexCoord1" gives 4, while "TEXCOORD0" gives -1.
    static const char* const kSourceChannelNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    std::string upper(name != nullptr ? name : "");
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int32_t i = 0; i < 8; ++i)
        if (upper == kSourceChannelNames[i])
            return i;
    return -1;
}

ParserState::ParserState()
{
    const FloatVal none = FloatVal::Constant(0.0f);
    zTest = FloatVal::Constant(4.0f);
    zWrite = FloatVal::Constant(1.0f);
    alphaTestFunction = 0;
    alphaTestReference = none;
    shininess = none;
    cullMode = FloatVal::Constant(2.0f);
    offsetFactor = offsetUnits = none;
    lighting = false;
    alphaToMask = none;
    blendSource = alphaBlendSource = FloatVal::Constant(1.0f);
    blendDestination = alphaBlendDestination = none;
    blendOperation = alphaBlendOperation = none;
    colorMask = FloatVal::Constant(15.0f);
    // An alpha of 1.1 marks that no constant colour was given.
    constantColor = ColorVal::Constant(0.0f, 0.0f, 0.0f, 1.1f);
    diffuse = ambient = specular = emission = ColorVal::Constant(0.0f, 0.0f, 0.0f, 1.0f);
    separateSpecular = false;
    stencilPass = stencilFail = stencilZFail = none;
    stencilPassFront = stencilFailFront = stencilZFailFront = none;
    stencilPassBack = stencilFailBack = stencilZFailBack = none;
    stencilComp = stencilCompFront = stencilCompBack = FloatVal::Constant(8.0f);
    stencilReadMask = stencilWriteMask = FloatVal::Constant(255.0f);
    stencilRef = none;
    // The fog values default to the global fog's built-in properties.
    fogStart = {0.0f, GetBuiltinShaderPropertyNameID("orlen_FogStart")};
    fogEnd = {0.0f, GetBuiltinShaderPropertyNameID("orlen_FogEnd")};
    fogDensity = {0.0f, GetBuiltinShaderPropertyNameID("orlen_FogDensity")};
    fogColor = ColorVal::Constant(0.0f, 0.0f, 0.0f, 0.0f);
    // The components name no property of their own, as the colour as a whole is tied to its
    // property through nameID.
    fogColor.r.name = fogColor.g.name = fogColor.b.name = fogColor.a.name = -1;
    fogColor.nameID = GetBuiltinShaderPropertyNameID("orlen_FogColor");
    fogColor.name = "orlen_FogColor";
    fogMode = -1;
    gpuProgramID = -1;
    colorMaterialMode = 0;
    lod = 0;
}

void DeleteParserProgram(ParserProgram* program)
{
    if (program == nullptr)
        return;
    // The list holds plain pointers, so deleting it alone would leak the sub-programs.
    for (ParserSubProgram* subProgram : *program)
        delete subProgram;
    delete program;
}

ParserPass::~ParserPass()
{
    for (ParserProgram*& program : programs)
    {
        DeleteParserProgram(program);
        program = nullptr;
    }
}

ParserSubShader::~ParserSubShader()
{
    for (ParserBasePass* pass : passes)
        delete pass;
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        delete subShader;
}
}
