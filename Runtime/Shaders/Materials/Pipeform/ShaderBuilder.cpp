/*
 * Turns shader text into a ParsedShader: the parser's result is walked from shader to sub-shader
 * to pass to program to variant, and a runtime object is built at each level. Sub-shaders and
 * passes the device cannot use are left out, so failure is mostly signalled by a null return that
 * the caller skips, while messages go to the ShaderErrors object or the log. Three things are
 * shared on the way down: the current shader name, which has to be set before variants are built,
 * the dependency list, which is passed to each shader lookup, and each pass's used property names,
 * which its state and programs fill together.
 */
#include "Runtime/Shaders/Materials/Pipeform/ShaderBuilder.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
// Keyword index of SHADOWS_NATIVE.

int CurrentRendererKind()
{
    // With no device yet the kind is the null renderer, so building can go on without one.
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

// Makes one variant: keywords first, then vertex channels, then parameters. Every parameter name
// is also passed on with usedNames, so the owning pass learns which properties its programs read.
Pipeform::SubProgram* BuildSubProgramFromParsed(const Pipeform::ParserSubProgram& parsed, UsedShaderPropertyNames& usedNames)
{
    Pipeform::SubProgram* subProgram = ORLEN_NEW(Pipeform::SubProgram, kMemShader)(parsed.programText, Pipeform::GetCurrentShaderName());
    subProgram->SetKeywords(parsed.keywords);
    // For this renderer kind the variant is returned with its text and keywords only; no channels
    // or parameters are taken from the parsed data.
    if (CurrentRendererKind() == 15)
        return subProgram;
    ChannelBindingMap& channels = subProgram->GetChannels();
    // The parsed bindings are only a fallback: a variant that already has channel inputs at this
    // point keeps them. In the parsed table -1 marks a target without a source.
    if (channels.GetInputMask() == 0)
    {
        for (int target = 0; target < Pipeform::ChannelBindings::kTargetCount; ++target)
            if (parsed.channels.sources[target] != -1)
                channels.Bind(parsed.channels.sources[target], target);
        // If the parsed table bound nothing either, source 0 goes to target 0, so the channel map
        // does not stay empty.
        if (channels.GetInputMask() == 0)
            channels.Bind(0, 0);
    }
    GpuProgramParameters& parameters = subProgram->GetParameters();
    // The -1 passed here takes the place of a buffer index: these values lie outside any constant
    // buffer, unlike those added in the buffer loop below.
    for (const auto& value : parsed.valueParams)
        parameters.AddVectorParam(value.index, value.type, value.rowCount, value.name.c_str(), -1, &usedNames);
    for (const auto& matrix : parsed.matrixParams)
        parameters.AddMatrixParam(matrix.index, matrix.type, matrix.name.c_str(), matrix.rowCount, 4, -1, &usedNames);
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i)
    {
        const auto& buffer = parsed.constantBuffers[i];
        // Rounds up to a multiple of 16 bytes: 20 becomes 35 and is masked to 32, while 16 becomes
        // 31 and stays 16.
        const int size = (buffer.size + 15) & ~15;
        // Bindings are matched to buffers by name. A buffer without a match keeps -1, and if a
        // name occurs twice the last binding wins.
        int bindIndex = -1;
        for (const auto& binding : parsed.constantBufferBindings)
            if (binding.name == buffer.name)
                bindIndex = binding.bindIndex;
        const int bufferIndex = parameters.AddConstantBuffer(buffer.name.c_str(), size, bindIndex);
        // The device is told the same rounded size that the parameters were given, so the two must
        // be changed together.
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->RegisterConstantBuffer(FastPropertyName::Init(buffer.name.c_str()), size);
        for (const auto& value : buffer.valueParams)
            parameters.AddVectorParam(value.index, value.type, value.rowCount, value.name.c_str(), bufferIndex, &usedNames);
        for (const auto& matrix : buffer.matrixParams)
            parameters.AddMatrixParam(matrix.index, matrix.type, matrix.name.c_str(), matrix.rowCount, 4, bufferIndex, &usedNames);
    }
    // Comes after the last value and matrix parameter, including those in buffers; textures and
    // buffers are added afterwards.
    parameters.Finalize();
    for (const auto& texture : parsed.textureParams)
        parameters.AddTextureParam(texture.index, texture.samplerIndex, texture.name.c_str(), texture.dimension, &usedNames);
    for (const auto& buffer : parsed.bufferParams)
        parameters.AddBufferParam(buffer.index, buffer.name.c_str(), &usedNames, -1, -1);
    // Counts texture parameters against the device's limit: with 16 units, a variant with 17
    // textures is marked unusable. Variants without a GPU program are not checked.
    if (subProgram->GetGpuProgram() != nullptr && static_cast<int>(parameters.GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
        subProgram->MarkGpuProgramUnusable();
    return subProgram;
}

// Builds the variants of one stage. Unsuitable ones are skipped rather than failing the stage, so
// the result is non-null but may hold no variants.
Pipeform::Program* BuildProgramFromParsed(const Pipeform::ParserProgram& parsed, int stage, int gpuProgramID, UsedShaderPropertyNames& usedNames,
                                          Shader* shaderObject)
{
    Pipeform::Program* program = ORLEN_NEW(Pipeform::Program, kMemShader)(stage);
    program->SetBuilderValue(gpuProgramID);
    const int renderer = CurrentRendererKind();
    for (size_t i = 0; i < parsed.size(); ++i)
    {
        const Pipeform::ParserSubProgram& subParsed = *parsed[i];
        // Variants for native shadow maps are useless on a device without them. The null renderer
        // keeps them, whatever the caps say.
        if (renderer != kGfxRendererNull && !gGraphicsCaps.hasNativeShadowMap && subParsed.keywords.IsEnabled(ShaderKeyword::kShadowsNative))
            continue;
        // Both non-zero classes drop the variant, but only class 2 is logged; text meant for
        // another device is skipped silently.
        const int classification = Pipeform::ClassifyProgramText(subParsed.programText.c_str());
        if (classification != 0)
        {
            if (classification == 2)
            {
                const char* name = shaderObject != nullptr ? shaderObject->GetName() : "<unknown shader>";
                ErrorStringObject(Format("Failed to create a shader variant in '%s'. You probably have precompiled shader asset from an old Orlen version.", name),
                                  shaderObject != nullptr ? shaderObject->GetInstanceID() : 0);
            }
            continue;
        }
        Pipeform::SubProgram* subProgram = BuildSubProgramFromParsed(subParsed, usedNames);
        // Only the first parsed variant is compiled at this point; the others are added without a
        // Compile call.
        if (i == 0)
            subProgram->Compile();
        program->AddSubProgram(subProgram);
    }
    return program;
}

// Compares tag ids, not strings. A pass without a light mode tag matches no value.
bool HasLightModeTagValue(const ShaderTagMap& tags, const char* value)
{
    auto found = tags.find(kShaderTagLightMode);
    return found != tags.end() && found->second == ShaderTagToID(value);
}

Pipeform::Pass* BuildNormalPass(const Pipeform::ParserPass& parsed, Shader* shaderObject)
{
    // Devices without several colour targets cannot run the deferred path.
    if (gGraphicsCaps.maxMRTs < 4 && HasLightModeTagValue(parsed.state.tags, "Deferred"))
        return nullptr;
    Pipeform::Pass* pass = ORLEN_NEW(Pipeform::Pass, kMemShader)(Pipeform::Pass::kNormal);
    pass->tags = parsed.state.tags;
    // The state is built before any program is attached, and both add to the same usedProperties.
    pass->state.Build(parsed.state, HasLightModeTagValue(parsed.state.tags, "SHADOWCASTER"), pass->usedProperties);
    // A pass with lighting on and no light mode of its own is treated as a vertex-lit pass; an
    // explicit tag is left alone.
    if (parsed.state.lighting && pass->tags.count(kShaderTagLightMode) == 0)
        pass->tags[kShaderTagLightMode] = kShaderTagVertex;
    pass->name = parsed.state.name;
    for (int stage = 0; stage < Pipeform::kParserProgramSlotCount; ++stage)
    {
        if (parsed.programs[stage] == nullptr)
            continue;
        Pipeform::Program* program = BuildProgramFromParsed(*parsed.programs[stage], stage, parsed.state.gpuProgramID, pass->usedProperties, shaderObject);
        pass->state.AttachProgram(stage, program);
        // Gives up this function's hold on the program once the state has it, so the pointer must
        // not be used after this.
        Pipeform::ReleaseProgram(program);
    }
    // Has to follow the loop: pruning works on the programs attached so far, and a later one would
    // keep its excluded variants.
    pass->state.PruneExcludedSets();
    return pass;
}

Pipeform::Pass* BuildGrabPass(const Pipeform::ParserGrabPass& parsed)
{
    Pipeform::Pass* pass = ORLEN_NEW(Pipeform::Pass, kMemShader)(Pipeform::Pass::kGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    // An unnamed grab pass keeps the grabTextureName that the Pass was constructed with.
    if (!parsed.textureName.empty())
        pass->grabTextureName = FastPropertyName::Init(parsed.textureName.c_str());
    return pass;
}

// Returns null when a pass reference brings in no passes; the caller then leaves this sub-shader
// out and goes on with the next.
Pipeform::SubShader* BuildSubShader(const Pipeform::ParserSubShader& parsed, dynamic_array<int>& dependencies, int flags,
                                    ShaderErrors& errors, Shader* shaderObject)
{
    Pipeform::SubShader* subShader = ORLEN_NEW(Pipeform::SubShader, kMemShader)();
    subShader->passes.reserve(parsed.passes.size());
    for (const Pipeform::ParserBasePass* basePass : parsed.passes)
    {
        switch (basePass->GetKind())
        {
            case Pipeform::ParserBasePass::kNormal:
                // A null pass means the device cannot run it. Only that pass is dropped, and the
                // sub-shader survives.
                if (Pipeform::Pass* pass = BuildNormalPass(static_cast<const Pipeform::ParserPass&>(*basePass), shaderObject))
                    subShader->AppendPass(pass);
                break;
            case Pipeform::ParserBasePass::kGrab:
                subShader->AppendPass(BuildGrabPass(static_cast<const Pipeform::ParserGrabPass&>(*basePass)));
                break;
            default:
            {
                const std::string& reference = static_cast<const Pipeform::ParserUsePass&>(*basePass).passReference;
                // Splits at the last slash because shader names may contain slashes themselves:
                // "Custom/Lit/FORWARD" gives shader "Custom/Lit" and pass "FORWARD". A slash at
                // position 0 would leave an empty shader name, so it is rejected too.
                const size_t slash = reference.rfind('/');
                int added = 0;
                if (slash == std::string::npos || slash == 0)
                {
                    errors.Add(("UsePass: unable to separate shader/passname part in '" + reference + "'").c_str(), -1, false);
                }
                else
                {
                    Shader* source = ShaderLookupForFallback(reference.substr(0, slash), dependencies,
                                                             (flags & Pipeform::kBuildWithBakedDependencies) != 0);
                    Pipeform::ParsedShader* sourceParsed = source != nullptr ? source->GetParsedShader() : nullptr;
                    // Matching passes are taken from all sub-shaders of the source shader, and
                    // their counts are summed.
                    if (sourceParsed != nullptr)
                        for (const Pipeform::SubShader* sourceSub : sourceParsed->subShaders)
                            added += Pipeform::SubShader::CopyPassesNamed(*sourceSub, reference.substr(slash + 1), *subShader);
                }
                // One reference that yields nothing discards the whole sub-shader, including
                // passes already appended, whether the reference was malformed, the shader was not
                // found or no pass had that name.
                if (added == 0)
                {
                    ORLEN_DELETE(subShader, kMemShader);
                    return nullptr;
                }
                break;
            }
        }
    }
    subShader->tags.insert(parsed.tags.begin(), parsed.tags.end());
    subShader->lod = parsed.lod;
    return subShader;
}
}

namespace Pipeform
{
// The string is allocated once and not deleted, so the returned reference stays valid even while
// static objects are destroyed at exit. Callers can write through it, and the value is shared by
// all builds.
std::string& GetCurrentShaderName()
{
    static std::string* s_Name = new std::string();
    return *s_Name;
}

// Support is tested first, so text beginning with "!!ARB" is class 2 only where the device rejects
// it; elsewhere it is class 0.
int ClassifyProgramText(const char* text)
{
    if (!IsProgramTypeUnsupported(text))
        return 0;
    // The assembly profiles of the first program compilers are no longer produced.
    return std::strncmp(text, "!!ARB", 5) == 0 ? 2 : 1;
}

ParsedShader* ParseShaderText(const char* text, size_t length, dynamic_array<int>& dependencies, int flags,
                              ParserShader*& parseResult, ShaderErrors& errors, int rendererKind, Shader* shaderObject)
{
    errors.ClearParseErrors();
    // Assigned before any later failure, so a null return can still leave a parse result that the
    // caller has to delete.
    parseResult = ParseText(text, length, rendererKind, errors);
    if (parseResult == nullptr)
        return nullptr;
    // Must precede the build, since every variant is constructed with this name.
    GetCurrentShaderName() = parseResult->name;
    if (errors.HasErrors())
        return nullptr;
    ParsedShader* built = BuildParsedShader(*parseResult, dependencies, flags, errors, shaderObject);
    if (built == nullptr)
        return nullptr;
    if (!built->subShaders.empty())
        return built;
    // With the fallback explicitly off, a shader without usable sub-shaders is not reported as an
    // error, but the result is still null.
    if (!parseResult->fallbackOff)
    {
        if (shaderObject == nullptr || shaderObject->IsPersistent())
            errors.Add("Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)", -1, true);
        else
            errors.Add("Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?", -1, true);
    }
    ORLEN_DELETE(built, kMemShader);
    return nullptr;
}

ParsedShader* BuildParsedShader(const ParserShader& parsed, dynamic_array<int>& dependencies, int flags, ShaderErrors& errors,
                                Shader* shaderObject)
{
    // Without baked dependencies the list is output and starts empty; with them it is input and
    // must be kept for the lookups.
    if ((flags & kBuildWithBakedDependencies) == 0)
        dependencies.clear();
    ParsedShader* shader = ORLEN_NEW(ParsedShader, kMemShader)();
    // A shader naming itself as fallback gets an error and an empty fallbackName, but building
    // continues.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.Add(Format("can't fallback to the same shader name '%s'", parsed.name.c_str()).c_str(), 0, true);
    else
        shader->fallbackName = parsed.fallbackName;
    shader->customEditor = parsed.customEditor;
    shader->dependencies = parsed.dependencies;

    PropertySheet* defaults = ORLEN_NEW(PropertySheet, kMemShader)(kMemShader);
    for (const ParserProperty& property : parsed.properties)
    {
        const int32_t name = FastPropertyName::Init(property.name.c_str());
        switch (property.type)
        {
            case ParserProperty::kTexture:
            {
                // A texture property without a default texture name carries -1 instead of a name
                // id.
                const int32_t defaultName = property.defaultTextureName.empty() ? -1 : FastPropertyName::Init(property.defaultTextureName.c_str());
                defaults->AddTextureFromTemplate(name, TexEnv(property.textureDimension, defaultName));
                break;
            }
            case ParserProperty::kColor:
            case ParserProperty::kVector:
                defaults->SetVector(name, Vector4f(property.value[0], property.value[1], property.value[2], property.value[3]));
                break;
            default:
                defaults->SetFloat(name, property.value[0]);
                break;
        }
        // Colours are always flagged; other types only when the property has the gamma flag.
        if (property.type == ParserProperty::kColor || (property.flags & ParserProperty::kGamma) != 0)
        {
            // The entry is looked up again by the kind it was stored under. The comparison relies
            // on the enum order: colour and vector must not come after kVector, and the float
            // types must, or the wrong kind would be searched.
            const int index = defaults->FindEntryIndex(property.type == ParserProperty::kTexture ? PropertySheet::kTexture
                                                       : property.type <= ParserProperty::kVector ? PropertySheet::kVector
                                                                                                  : PropertySheet::kFloat,
                                                       name);
            if (index >= 0)
                defaults->SetColorFlag(index);
        }
    }
    shader->defaultProperties = defaults;

    // Sub-shaders keep their order from the text, with the unusable ones left out.
    for (const ParserSubShader* parsedSub : parsed.subShaders)
        if (SubShader* subShader = BuildSubShader(*parsedSub, dependencies, flags, errors, shaderObject))
            shader->subShaders.push_back(subShader);

    const bool baked = (flags & kBuildWithBakedDependencies) != 0;
    // Runs after fallbackName, the dependencies and the shader's own sub-shaders are in place.
    shader->ResolveFallback(shaderObject, dependencies, baked);
    shader->ResolveDependencies(dependencies, baked);
    return shader;
}
}
