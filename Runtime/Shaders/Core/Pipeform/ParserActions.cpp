/*
 * Does the work behind the grammar's rules, turning token strings and half-built lists into
 * properties, bindings, tags, passes and sub-programs. Token strings passed as char* are copied or
 * looked up and then released here. Programs collect in file-wide slots until BuildPass moves them
 * into a pass. A named sub-program goes through FilterSubProgram, BeginSubProgram, the Add
 * functions and EndSubProgram, with a null pointer standing for a skipped one. BuildPass and
 * BuildSubShader read the top of the state stack, so they must run before that block's state is
 * popped.
 */
#include "Runtime/Shaders/Core/Pipeform/ParserActions.h"
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
// The programs of the pass being parsed, by stage.
Pipeform::ParserProgram* s_ProgramSlots[Pipeform::kParserProgramSlotCount] = {};
// Set by the renderer filter for the named sub-program being parsed.
bool s_SkipSubProgram = false;

struct PropertyAttributeFlag
{
    const char* name;
    int32_t flag;
};
const PropertyAttributeFlag kPropertyAttributeFlags[] = {
    {"HideInInspector", Pipeform::ParserProperty::kHideInInspector}, {"PerRendererData", Pipeform::ParserProperty::kPerRendererData},
    {"NoScaleOffset", Pipeform::ParserProperty::kNoScaleOffset},     {"Normal", Pipeform::ParserProperty::kNormal},
    {"HDR", Pipeform::ParserProperty::kHDR},                         {"Gamma", Pipeform::ParserProperty::kGamma},
    {"sRGB", Pipeform::ParserProperty::kGamma},
};

// Takes over both token strings and the attribute list, which may be null. The returned reference
// points into list and holds only until the next property is added.
Pipeform::ParserProperty& NewParserProperty(std::vector<Pipeform::ParserProperty>* list, std::vector<std::string>* attributes, char* name,
                                            char* description, int32_t type)
{
    Pipeform::ParserProperty& property = list->emplace_back();
    property.name = Pipeform::Grammar::TakeString(name);
    property.description = Pipeform::Grammar::TakeString(description);
    property.type = type;
    if (attributes != nullptr)
    {
        for (std::string& attribute : *attributes)
        {
            int32_t flag = 0;
            for (const PropertyAttributeFlag& known : kPropertyAttributeFlags)
                if (StringCompareIgnoreCase(attribute.c_str(), known.name) == 0)
                    flag = known.flag;
            // A known attribute becomes a flag and loses its text; Gamma and sRGB, in any letter
            // case, both end up as kGamma. Others keep their text, in the order given.
            if (flag != 0)
                property.flags |= flag;
            else
                property.attributes.push_back(std::move(attribute));
        }
        delete attributes;
    }
    return property;
}

// A binding of source s to target t that the device can honour.
bool IsValidChannelBinding(int32_t s, int32_t t)
{
    // Target -1 passes with any source, since Bind then writes no target. Sources 3 to 7 are the
    // texture coordinates and the tangent: TEXCOORD1 is source 4 and may go to targets 3 to 11,
    // while VERTEX, source 0, is refused for target 3.
    return (s == 0 && t == 0) || t == -1 || (t >= 12 && t <= 27) || (s == 1 && t == 2) || (s == 2 && t == 1) ||
           (s >= 3 && s <= 7 && t >= 3 && t <= 11);
}
}

namespace Pipeform::Grammar
{
std::string TakeString(char* string)
{
    std::string copy(string != nullptr ? string : "");
    ReleaseTokenString(string);
    return copy;
}

int32_t TakePropertyName(char* string)
{
    // Init keeps its own copy of a new name, so the token can be released straight after. The ID
    // is -1 for a null string or when no registry exists.
    const int32_t id = FastPropertyName::Init(string);
    ReleaseTokenString(string);
    return id;
}

ColorVal ColorOfProperty(char* bracketName)
{
    const int32_t id = TakePropertyName(bracketName);
    const FloatVal none = FloatVal::Constant(0.0f);
    // The name comes from GetName and not from bracketName, which TakePropertyName has already
    // released.
    return {none, none, none, none, id, id != -1 ? FastPropertyName::GetName(id) : ""};
}

void AddProperty(std::vector<ParserProperty>* list, std::vector<std::string>* attributes, char* name, char* description, int32_t type,
                 const float value[4])
{
    ParserProperty& property = NewParserProperty(list, attributes, name, description, type);
    std::memcpy(property.value, value, sizeof(property.value));
}

void AddTextureProperty(std::vector<ParserProperty>* list, std::vector<std::string>* attributes, char* name, char* description,
                        int32_t dimension, char* defaultTexture)
{
    ParserProperty& property = NewParserProperty(list, attributes, name, description, ParserProperty::kTexture);
    property.defaultTextureName = TakeString(defaultTexture);
    property.textureDimension = dimension;
}

void BindValidated(ChannelBindings& bindings, char* sourceName, int32_t target)
{
    const int32_t source = GetSourceChannelForName(sourceName);
    ReleaseTokenString(sourceName);
    if (!IsValidChannelBinding(source, target))
    {
        if (ShaderErrors* errors = GetParseContext().errors)
            errors->Add(Format("Invalid channel binding (%d to %d)", source, target).c_str(), 0, false);
        return;
    }
    bindings.Bind(source, target);
}

void MergeBindings(ParserState& state, const ChannelBindings& bindings)
{
    // Goes through Bind, so a target bound in both takes its source from bindings, and targets
    // bound only in state stay as they are.
    for (int target = 0; target < ChannelBindings::kTargetCount; ++target)
        if ((bindings.targetMask & (1u << target)) != 0)
            state.channels.Bind(bindings.sources[target], target);
}

void AddTag(ShaderTagMap& tags, char* key, char* value)
{
    const int32_t keyID = ShaderTagToID(key);
    const int32_t valueID = ShaderTagToID(value);
    ReleaseTokenString(key);
    ReleaseTokenString(value);
    // A repeated key keeps the later value, unlike in AddMissingTags, where the tag already there
    // wins.
    tags[keyID] = valueID;
}

void AddMissingTags(ShaderTagMap& target, const ShaderTagMap& tags)
{
    for (const auto& tag : tags)
        target.insert(tag);
}

// Takes ownership of program in every case: an unknown kind deletes it, and otherwise the slot
// holds it until a pass takes it, another program of that kind replaces it or ClearProgramSlots
// runs.
void StoreProgram(char* kind, ParserProgram* program)
{
    const std::string name = TakeString(kind);
    static const char* const kKinds[kParserProgramSlotCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
    int slot = -1;
    // Starts at 1 because entry 0 is null and can't be compared with a string; "gp" gives slot 3.
    for (int i = 1; i < kParserProgramSlotCount; ++i)
        if (name == kKinds[i])
            slot = i;
    if (slot < 0)
    {
        ReportParseMessage("Shader program had errors", false);
        DeleteParserProgram(program);
        return;
    }
    if (s_ProgramSlots[slot] != nullptr)
    {
        ReportParseMessage(Format("Shader program of type '%s' already exists", name.c_str()).c_str(), false);
        DeleteParserProgram(s_ProgramSlots[slot]);
    }
    s_ProgramSlots[slot] = program;
}

void ClearProgramSlots()
{
    for (ParserProgram*& slot : s_ProgramSlots)
    {
        DeleteParserProgram(slot);
        slot = nullptr;
    }
}

void MoveProgramSlots(ParserPass& pass)
{
    for (int i = 0; i < kParserProgramSlotCount; ++i)
    {
        // Overwrites the pass's pointers without freeing them, so the pass must not hold programs
        // yet. Emptying the slot leaves the pass as sole owner; otherwise ClearProgramSlots would
        // free the program a second time.
        pass.programs[i] = s_ProgramSlots[i];
        s_ProgramSlots[i] = nullptr;
    }
}

// The stages pointer must not be null; its contents move into the pass and the emptied vector is
// deleted.
ParserPass* BuildPass(std::vector<ParserTextureStage>* stages)
{
    ParserPass* pass = new ParserPass();
    pass->state = TopState();
    MoveProgramSlots(*pass);
    pass->textureStages = std::move(*stages);
    delete stages;
    return pass;
}

ParserSubShader* BuildSubShader(std::vector<ParserBasePass*>* passes)
{
    ParserSubShader* subShader = new ParserSubShader();
    subShader->passes = std::move(*passes);
    delete passes;
    const ParserState& state = TopState();
    subShader->tags = state.tags;
    subShader->lod = state.lod;
    return subShader;
}

void DeletePassList(std::vector<ParserBasePass*>* passes)
{
    if (passes == nullptr)
        return;
    for (ParserBasePass* pass : *passes)
        delete pass;
    delete passes;
}

uint32_t CombinerWord(int scale, int first, int operation, int second)
{
    // Masking keeps a negative value, or one wider than a byte, out of the neighbouring fields.
    // Scale 2, first 1, operation 3 and second 4 give 0x02010304.
    return (static_cast<uint32_t>(scale & 0xFF) << 24) | (static_cast<uint32_t>(first & 0xFF) << 16) |
           (static_cast<uint32_t>(operation & 0xFF) << 8) | static_cast<uint32_t>(second & 0xFF);
}

void Warn(const char* message) { ReportParseMessage(message, true); }

void WarnTextureMatrix(const char* name)
{
    Warn(Format("Fixed function texture matrix '%s' used; they don't do anything now", name).c_str());
}

void FilterSubProgram(const char* rendererName) { s_SkipSubProgram = RendererFilterSkips(GetParseContext().rendererKind, rendererName); }

// Null for a skipped sub-program lets the grammar go on through the block while the Add functions
// drop what they are given.
ParserSubProgram* BeginSubProgram() { return s_SkipSubProgram ? nullptr : new ParserSubProgram(); }

void EndSubProgram(ParserProgram* program, ParserSubProgram* subProgram)
{
    if (subProgram != nullptr)
        program->push_back(subProgram);
    // Cleared so that the skip lasts for one sub-program and doesn't carry over to a following one
    // that has no filter call.
    s_SkipSubProgram = false;
}

void AddValueParameter(ParserSubProgram* subProgram, int type, float index, char* name, int rowCount)
{
    // Taken before the null test so that the token string is released for a skipped sub-program
    // too. The other Add functions below keep the same order.
    std::string text = TakeString(name);
    if (subProgram == nullptr)
        return;
    ParserSubProgram::ValueParameter parameter{std::move(text), type, SaturatingTruncateToInt(index), rowCount};
    // Call order matters: once AddConstantBuffer has run, parameters go to the latest buffer, and
    // before that to the sub-program itself.
    if (!subProgram->constantBuffers.empty())
        subProgram->constantBuffers.back().valueParams.push_back(std::move(parameter));
    else
        subProgram->valueParams.push_back(std::move(parameter));
}

void AddMatrixParameter(ParserSubProgram* subProgram, int type, float index, char* name, int rowCount)
{
    std::string text = TakeString(name);
    if (subProgram == nullptr)
        return;
    ParserSubProgram::ValueParameter parameter{std::move(text), type, SaturatingTruncateToInt(index), rowCount};
    if (!subProgram->constantBuffers.empty())
        subProgram->constantBuffers.back().matrixParams.push_back(std::move(parameter));
    else
        subProgram->matrixParams.push_back(std::move(parameter));
}

void AddTextureParameter(ParserSubProgram* subProgram, int index, char* name, int dimension, int samplerIndex)
{
    std::string text = TakeString(name);
    if (subProgram != nullptr)
        subProgram->textureParams.push_back({std::move(text), index, samplerIndex, dimension});
}

void AddBufferParameter(ParserSubProgram* subProgram, float index, char* name)
{
    std::string text = TakeString(name);
    if (subProgram != nullptr)
        subProgram->bufferParams.push_back({std::move(text), SaturatingTruncateToInt(index)});
}

void AddConstantBuffer(ParserSubProgram* subProgram, char* name, float size)
{
    std::string text = TakeString(name);
    if (subProgram != nullptr)
        subProgram->constantBuffers.push_back({std::move(text), {}, {}, SaturatingTruncateToInt(size)});
}

void AddConstantBufferBinding(ParserSubProgram* subProgram, char* name, float bindIndex)
{
    std::string text = TakeString(name);
    if (subProgram != nullptr)
        subProgram->constantBufferBindings.push_back({std::move(text), SaturatingTruncateToInt(bindIndex)});
}

void SetSubProgramKeywords(ParserSubProgram* subProgram, std::vector<std::string>* keywords)
{
    if (subProgram != nullptr)
    {
        subProgram->keywords.Reset();
        for (const std::string& keyword : *keywords)
            subProgram->keywords.Enable(ShaderKeyword::Create(keyword.c_str()));
    }
    // The list is deleted for a skipped sub-program as well, whose keywords are not created.
    delete keywords;
}
}
