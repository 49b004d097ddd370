/*
 * Turns a pass's parsed render state into device state objects and binds them, together with
 * matching program variants, for a draw. Build copies the parsed values and makes the state record
 * for key 0; CollectStateProperties has to run after it, because it lists the properties those
 * values read. AttachProgram fills the stage slots and invalidates the remembered choice. At draw
 * time ApplyPassState reuses or remakes that choice in m_LastChoice, binds the programs with their
 * values, then finds or creates the state record for the key. Records are cached by key in
 * m_StateObjects, and m_ExcludedKeywordSets gathers the keyword sets that PruneExcludedSets
 * removes from every stage.
 */
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"
#include <algorithm>
#include <cmath>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"

namespace
{
// Shared by all passes. While it is false, ApplyPassState leaves the stencil state object unbound
// and sends just the reference value.
bool s_ApplyPassStencilState = true;
// Bounds the restart loop in ChooseVariants: the tenth failed match gives up, so at most nine
// restarts happen.
constexpr int kMaxVariantAttempts = 10;

bool IsPlainPropertyName(int32_t name)
{
    // A name with either of its top two bits set is refused, and so is -1, which marks a constant
    // value.
    return name != -1 && (static_cast<uint32_t>(name) & 0xC0000000u) == 0;
}

int ResolveClampedInt(const Pipeform::FloatVal& value, const Pipeform::PropertySheet* properties,
                      const Pipeform::GlobalShaderState& global, int low, int high)
{
    const float resolved = Pipeform::ResolveStateValue(value, properties, global);
    // The clamp to one billion either way keeps the float inside the range of int, since
    // converting a larger one is undefined. NaN and infinities become 0 before the final clamp.
    // With limits 0 and 10, 12.7 truncates to 12 and ends as 10.
    const int truncated = std::isfinite(resolved) ? static_cast<int>(std::clamp(resolved, -1.0e9f, 1.0e9f)) : 0;
    return std::clamp(truncated, low, high);
}

void ResolveStencilFace(const Pipeform::StencilGroup& group, const Pipeform::PropertySheet* properties,
                        const Pipeform::GlobalShaderState& global, uint8_t& func, uint8_t& pass, uint8_t& fail, uint8_t& zFail,
                        uint8_t& enable)
{
    // A default group leaves the outputs as the caller initialised them and does not touch enable.
    // Both faces share that flag, so one non-default face is enough to turn the stencil on.
    if (group.IsDefault())
        return;
    func = static_cast<uint8_t>(ResolveClampedInt(group.comparison, properties, global, 0, 8));
    pass = static_cast<uint8_t>(ResolveClampedInt(group.pass, properties, global, 0, 7));
    fail = static_cast<uint8_t>(ResolveClampedInt(group.fail, properties, global, 0, 7));
    zFail = static_cast<uint8_t>(ResolveClampedInt(group.depthFail, properties, global, 0, 7));
    enable = 1;
}

// The variants of the error shader's first pass, standing in for a draw whose own failed.
void ChooseErrorShaderVariants(Pipeform::SubProgram* (&chosen)[Pipeform::PassState::kProgramSlotCount], const ShaderKeywordSet& wanted)
{
    // Cleared first, so that each early return below leaves the draw with no variant at all
    // instead of a mix of old and new ones.
    for (Pipeform::SubProgram*& subProgram : chosen)
        subProgram = nullptr;
    Shader* errorShader = Shader::GetErrorShader();
    Pipeform::ParsedShader* parsed = errorShader != nullptr ? errorShader->GetParsedShader() : nullptr;
    if (parsed == nullptr || parsed->subShaders.empty())
        return;
    // The index is clamped into the list: with three sub-shaders, an active index of -1 picks 0
    // and one of 5 picks 2. The list is known to be non-empty here, so the upper limit is never
    // negative.
    Pipeform::SubShader& subShader = *parsed->subShaders[static_cast<size_t>(std::max(0, std::min<int>(parsed->activeSubShader, int(parsed->subShaders.size()) - 1)))];
    if (subShader.passes.empty())
        return;
    Pipeform::PassState& state = subShader.passes[0]->state;
    (void)wanted;
    for (int stage = 0; stage < Pipeform::PassState::kProgramSlotCount; ++stage)
    {
        Pipeform::Program* program = state.GetProgram(stage);
        if (program == nullptr || program->GetSubProgramCount() == 0)
            continue;
        // Takes the first variant whatever keywords were wanted. It is compiled here because
        // ChooseVariants reads its GPU program and parameters right after this returns.
        chosen[stage] = program->GetSubProgram(0);
        chosen[stage]->Compile();
    }
}
}

namespace Pipeform
{
bool StencilGroup::IsDefault() const
{
    return comparison == FloatVal::Constant(8.0f) && pass == FloatVal::Constant(0.0f) && fail == FloatVal::Constant(0.0f) &&
           depthFail == FloatVal::Constant(0.0f);
}

float ResolveStateValue(const FloatVal& value, const PropertySheet* properties, const GlobalShaderState& global)
{
    // A name of -1 means the value is the stored constant, so no property lookup is made.
    if (value.name == -1)
        return value.val;
    return GetFloatProperty(properties, global, value.name, nullptr);
}

void SetApplyPassStencilState(bool apply) { s_ApplyPassStencilState = apply; }
bool GetApplyPassStencilState() { return s_ApplyPassStencilState; }

PassState::PassState() : m_StateObjects(kMemShader), m_ExcludedKeywordSets(kMemShader), m_StateProperties(kMemShader), m_ValueScratch(kMemShader)
{
    for (FloatVal& value : m_Values)
        value = FloatVal::Constant(0.0f);
}

PassState::~PassState()
{
    // Gives back the reference that AttachProgram took for each slot.
    for (Program*& program : m_Programs)
    {
        ReleaseProgram(program);
        program = nullptr;
    }
}

void PassState::Build(const ParserState& parsed, bool isShadowCaster, UsedShaderPropertyNames& usedNames)
{
    m_Values[kStateBlendSource] = parsed.blendSource;
    m_Values[kStateBlendDestination] = parsed.blendDestination;
    m_Values[kStateAlphaBlendSource] = parsed.alphaBlendSource;
    m_Values[kStateAlphaBlendDestination] = parsed.alphaBlendDestination;
    m_Values[kStateBlendOperation] = parsed.blendOperation;
    m_Values[kStateAlphaBlendOperation] = parsed.alphaBlendOperation;
    m_Values[kStateColorMask] = parsed.colorMask;
    m_Values[kStateAlphaToMask] = parsed.alphaToMask;
    m_Values[kStateZWrite] = parsed.zWrite;
    m_Values[kStateZTest] = parsed.zTest;
    m_Values[kStateCull] = parsed.cullMode;
    m_Values[kStateOffsetUnits] = parsed.offsetUnits;
    m_Values[kStateOffsetFactor] = parsed.offsetFactor;
    m_StencilReadMask = parsed.stencilReadMask;
    m_StencilWriteMask = parsed.stencilWriteMask;
    // Group 0 comes from the stencil values given without a face, group 1 from the front ones and
    // group 2 from the back ones. ResolveStencil relies on this order.
    m_StencilGroups[0] = {parsed.stencilComp, parsed.stencilPass, parsed.stencilFail, parsed.stencilZFail};
    m_StencilGroups[1] = {parsed.stencilCompFront, parsed.stencilPassFront, parsed.stencilFailFront, parsed.stencilZFailFront};
    m_StencilGroups[2] = {parsed.stencilCompBack, parsed.stencilPassBack, parsed.stencilFailBack, parsed.stencilZFailBack};
    m_StencilReference = parsed.stencilRef;
    gpuProgramID = parsed.gpuProgramID;

    // Just the exact constant pair 1 and 1 is zeroed; any other offset on a shadow caster is kept.
    // This has to precede CreateStateObjects below, which bakes the offsets into the raster state.
    if (isShadowCaster && m_Values[kStateOffsetUnits] == FloatVal::Constant(1.0f) && m_Values[kStateOffsetFactor] == FloatVal::Constant(1.0f))
    {
        m_Values[kStateOffsetUnits] = FloatVal::Constant(0.0f);
        m_Values[kStateOffsetFactor] = FloatVal::Constant(0.0f);
    }
    // The insert reports whether the name is new, so a property already used elsewhere in the pass
    // adds its four bytes once.
    if (IsPlainPropertyName(m_StencilReference.name) && usedNames.nameIDs.insert(m_StencilReference.name).second)
        usedNames.byteCount += 4;
    // Makes the first record, which IsStateSupported later reads at index 0. There is no property
    // sheet yet, so values driven by properties are resolved with the global state alone. Key 0 is
    // also what ComputeStatePropertyKey gives for an empty list, so a shader without state
    // properties keeps using this record.
    CreateStateObjects(0, nullptr, GetGlobalShaderState());
}

GfxBlendState PassState::ResolveBlend(const PassState& state, const PropertySheet* properties, const GlobalShaderState& global)
{
    GfxBlendState blend;
    // Clamping comes before the narrowing to a byte: a factor of 300 becomes 10, where a bare cast
    // would wrap it to 44.
    blend.srcBlend = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateBlendSource], properties, global, 0, 10));
    blend.dstBlend = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateBlendDestination], properties, global, 0, 10));
    blend.srcBlendAlpha = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateAlphaBlendSource], properties, global, 0, 10));
    blend.dstBlendAlpha = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateAlphaBlendDestination], properties, global, 0, 10));
    blend.blendOp = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateBlendOperation], properties, global, 0, 35));
    blend.blendOpAlpha = static_cast<uint8_t>(ResolveClampedInt(state.m_Values[kStateAlphaBlendOperation], properties, global, 0, 35));
    blend.renderTargetWriteMask = static_cast<uint32_t>(ResolveClampedInt(state.m_Values[kStateColorMask], properties, global, 0, 15));
    blend.alphaToMask = ResolveStateValue(state.m_Values[kStateAlphaToMask], properties, global) != 0.0f ? 1 : 0;
    return blend;
}

GfxDepthState PassState::ResolveDepth(const PropertySheet* properties, const GlobalShaderState& global) const
{
    GfxDepthState depth;
    // Any non-zero value turns depth writing on, so 0.5 counts as on; the other switches of this
    // kind do not round either.
    depth.depthWrite = ResolveStateValue(m_Values[kStateZWrite], properties, global) != 0.0f ? 1 : 0;
    depth.depthFunc = static_cast<uint8_t>(ResolveClampedInt(m_Values[kStateZTest], properties, global, 0, 8));
    return depth;
}

GfxRasterState PassState::ResolveRaster(const PropertySheet* properties, const GlobalShaderState& global) const
{
    GfxRasterState raster;
    raster.cullMode = ResolveClampedInt(m_Values[kStateCull], properties, global, 0, 2);
    // The units are truncated to a whole number while the factor below stays a float: 0.5 becomes
    // 0 here but remains 0.5 there.
    raster.depthBias = ResolveClampedInt(m_Values[kStateOffsetUnits], properties, global, -1000000000, 1000000000);
    raster.slopeScaledDepthBias = ResolveStateValue(m_Values[kStateOffsetFactor], properties, global);
    return raster;
}

GfxStencilState PassState::ResolveStencil(const PropertySheet* properties, const GlobalShaderState& global) const
{
    GfxStencilState stencil;
    // Masks keep their low eight bits and are not clamped: 255 stays 255, 256 becomes 0 and -1
    // becomes 255.
    stencil.readMask = static_cast<uint8_t>(static_cast<int64_t>(ResolveStateValue(m_StencilReadMask, properties, global)) & 0xFF);
    stencil.writeMask = static_cast<uint8_t>(static_cast<int64_t>(ResolveStateValue(m_StencilWriteMask, properties, global)) & 0xFF);
    const int cull = ResolveClampedInt(m_Values[kStateCull], properties, global, 0, 2);
    const StencilGroup* front = &m_StencilGroups[1];
    const StencilGroup* back = &m_StencilGroups[2];
    // A non-default group 0 overrides the face groups, except on the face that is culled, which
    // keeps its own. With kCullBack the front takes group 0 and the back takes group 2; when
    // neither face is culled, both take group 0.
    if (!m_StencilGroups[0].IsDefault())
    {
        front = cull == kCullFront ? &m_StencilGroups[1] : &m_StencilGroups[0];
        back = cull == kCullBack ? &m_StencilGroups[2] : &m_StencilGroups[0];
    }
    ResolveStencilFace(*front, properties, global, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
                       stencil.stencilZFailOpFront, stencil.stencilEnable);
    ResolveStencilFace(*back, properties, global, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                       stencil.stencilZFailOpBack, stencil.stencilEnable);
    return stencil;
}

const DeviceStateRecord* PassState::FindStateRecord(uint32_t key) const
{
    for (const DeviceStateRecord& record : m_StateObjects)
        if (record.key == key)
            return &record;
    return nullptr;
}

void PassState::CreateStateObjects(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global)
{
    // An existing record is kept as it is, so the key must stand for every property value the
    // states depend on. Two sets of values under one key would share the states made first.
    for (const DeviceStateRecord& record : m_StateObjects)
        if (record.key == key)
            return;
    DeviceStateRecord record;
    record.key = key;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        record.blend = device->CreateBlendState(ResolveBlend(*this, properties, global));
        record.depth = device->CreateDepthState(ResolveDepth(properties, global));
        record.raster = device->CreateRasterState(ResolveRaster(properties, global));
        record.stencil = device->CreateStencilState(ResolveStencil(properties, global));
    }
    // Appended even without a device, then holding little more than its key. The append can move
    // the array, so a pointer from FindStateRecord must not be kept across this call.
    m_StateObjects.push_back(record);
}

void PassState::AddStateProperty(const FloatVal& value, const PropertySheet* defaults)
{
    if (!IsPlainPropertyName(value.name))
        return;
    // The list holds each name once, however many state values read it.
    if (std::find(m_StateProperties.begin(), m_StateProperties.end(), value.name) == m_StateProperties.end())
        m_StateProperties.push_back(value.name);
    // A property missing from the defaults, or any property when there are no defaults, marks the
    // pass. ApplyPassState then computes a key from the pass's own list instead of using the
    // caller's.
    if (defaults == nullptr || defaults->FindFloat(value.name) < 0)
        m_OutsideProperties = true;
}

void PassState::CollectStateProperties(const PropertySheet* defaults, dynamic_array<int32_t>& shaderList)
{
    // Both results are rebuilt from scratch, so collecting again leaves no stale names. The
    // shader's list is only appended to, which lets several passes add to it in turn.
    m_StateProperties.clear();
    m_OutsideProperties = false;
    const int order[] = {kStateBlendSource, kStateBlendDestination, kStateAlphaBlendSource, kStateAlphaBlendDestination, kStateColorMask,
                         kStateAlphaToMask, kStateBlendOperation, kStateAlphaBlendOperation, kStateZWrite, kStateZTest, kStateCull,
                         kStateOffsetUnits, kStateOffsetFactor};
    for (int index : order)
        AddStateProperty(m_Values[index], defaults);
    // The stencil reference is not collected: it is no part of the state objects, and
    // ApplyPassState resolves it at every draw.
    AddStateProperty(m_StencilReadMask, defaults);
    AddStateProperty(m_StencilWriteMask, defaults);
    for (const StencilGroup& group : m_StencilGroups)
    {
        AddStateProperty(group.comparison, defaults);
        AddStateProperty(group.pass, defaults);
        AddStateProperty(group.fail, defaults);
        AddStateProperty(group.depthFail, defaults);
    }
    for (int32_t name : m_StateProperties)
        if (std::find(shaderList.begin(), shaderList.end(), name) == shaderList.end())
            shaderList.push_back(name);
}

void PassState::AttachProgram(int stage, Program* program)
{
    if (program == nullptr || stage < 0 || stage >= kProgramSlotCount)
        return;
    // An unusable program marks the whole pass invalid and leaves the slot as it was.
    if (!program->IsUsable())
    {
        m_Invalid = true;
        return;
    }
    // Sets excluded by one stage are gathered for the pass, so that PruneExcludedSets can remove
    // them from the other stages as well.
    for (const ShaderKeywordSet& set : program->GetExcludedKeywordSets())
        AddKeywordSetOnce(m_ExcludedKeywordSets, set);
    ReleaseProgram(m_Programs[stage]);
    program->Retain();
    m_Programs[stage] = program;
    // The remembered choice points at variants of the program just replaced.
    m_LastChoice.valid = false;
}

void PassState::PruneExcludedSets()
{
    if (m_ExcludedKeywordSets.empty())
        return;
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveSubPrograms(m_ExcludedKeywordSets);
        // A stage that had variants may have none left that can be used, and then the pass as a
        // whole cannot run.
        if (!program->IsUsable())
            m_Invalid = true;
    }
}

bool PassState::IsStateSupported() const
{
    if (m_Invalid)
        return false;
    // Without a blend object there is nothing to test against the device, so the pass counts as
    // supported.
    if (m_StateObjects.empty() || m_StateObjects[0].blend == nullptr)
        return true;
    const GfxBlendState& blend = m_StateObjects[0].blend->sourceState;
    // The test depends on the side: 3 and 6 matter as a source, 2 and 4 as a destination. A source
    // of 2 with a destination of 0 therefore needs no capability.
    auto readsOwnColor = [](int source, int destination) { return source == 3 || source == 6 || destination == 2 || destination == 4; };
    if ((readsOwnColor(blend.srcBlend, blend.dstBlend) || readsOwnColor(blend.srcBlendAlpha, blend.dstBlendAlpha)) &&
        !gGraphicsCaps.hasBlendColorFactors)
        return false;
    // Alpha counts as separate as soon as one factor or the operation differs from the colour's.
    const bool separate = blend.srcBlend != blend.srcBlendAlpha || blend.dstBlend != blend.dstBlendAlpha || blend.blendOp != blend.blendOpAlpha;
    if (separate && !gGraphicsCaps.hasSeparateAlphaBlend)
        return false;
    for (int op : {int(blend.blendOp), int(blend.blendOpAlpha)})
    {
        if ((op == 1 || op == 2) && !gGraphicsCaps.hasBlendSubtract)
            return false;
        if ((op == 3 || op == 4) && !gGraphicsCaps.hasBlendMinMax)
            return false;
    }
    // No device of this system has logic operations.
    if (blend.blendOp >= 5 && blend.blendOp <= 20)
        return false;
    // Operations from 21 up need the capability and must be the same for colour and alpha: 21 with
    // 21 can pass, 21 with 0 is refused.
    const bool advanced = blend.blendOp >= 21 || blend.blendOpAlpha >= 21;
    if (advanced && (!gGraphicsCaps.hasBlendAdvanced || blend.blendOp != blend.blendOpAlpha))
        return false;
    return true;
}

bool PassState::HasShadowVariants() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && program->HasShadowVariants())
            return true;
    return false;
}

void PassState::ChooseVariants(Shader* shader, const ShaderKeywordSet& wanted)
{
    SubProgram* chosen[kProgramSlotCount] = {};
    bool failed = false;
    int restarts = 0;
    for (int stage = 0; stage < kProgramSlotCount; ++stage)
    {
        Program* program = m_Programs[stage];
        if (program == nullptr)
            continue;
        ShaderKeywordSet matched;
        int status = Program::kMatchOK;
        chosen[stage] = program->GetMatchingSubProgram(wanted, matched, status);
        // Only this status forces a restart. Any other result is accepted as it is, including an
        // empty variant.
        if (status != Program::kMatchFailed)
            continue;
        ++restarts;
        for (Program* other : m_Programs)
            if (other != nullptr)
            {
                // Every stage stops offering these sets, so the next choice finds a pair that runs.
                other->ExcludeKeywordSet(wanted);
                other->ExcludeKeywordSet(matched);
            }
        // Variants picked for earlier stages were chosen before the exclusions above, so they may
        // no longer fit and are picked again.
        for (SubProgram*& subProgram : chosen)
            subProgram = nullptr;
        if (restarts >= kMaxVariantAttempts)
        {
            failed = true;
            break;
        }
        // The loop's increment brings this back to 0, so every stage is matched again.
        stage = -1;
    }
    if (restarts > 0)
    {
        for (Program* program : m_Programs)
            if (program != nullptr)
                for (const ShaderKeywordSet& set : program->GetExcludedKeywordSets())
                    AddKeywordSetOnce(m_ExcludedKeywordSets, set);
        // The chosen variants survive the pruning: their sets are not excluded.
        PruneExcludedSets();
    }
    const bool fragmentNeedsVertex = chosen[1] == nullptr && chosen[2] != nullptr && chosen[2]->GetGpuProgram() != nullptr &&
                                     chosen[2]->GetGpuProgram()->GetProgramType() == 6;
    // Evaluated after the pruning, which may have set m_Invalid. An m_Invalid set earlier does not
    // by itself replace the variants here; it counts once a match has failed.
    const bool replaced = failed || (restarts > 0 && m_Invalid) || fragmentNeedsVertex;
    if (replaced)
    {
        ChooseErrorShaderVariants(chosen, wanted);
        // Without restarts, the one way to get here is a slot 2 program that lacks its slot 1
        // partner, and that queues the error shader. After failed matches the sub-shaders are
        // queued for pruning instead.
        if (restarts > 0)
            Shader::QueueForSubShaderPruning(shader);
        else
            Shader::QueueForErrorShader(shader);
    }

    VariantChoice& choice = m_LastChoice;
    choice.programs = ShaderStagePrograms();
    // Slot 0 is not handed to the device, so the others move down by one: slot 1 lands in entry 0.
    // The parameters are pointers into the variants, not copies.
    for (int stage = 1; stage < kProgramSlotCount; ++stage)
    {
        if (chosen[stage] == nullptr)
            continue;
        choice.programs.programs[stage - 1] = chosen[stage]->GetGpuProgram();
        choice.programs.parameters[stage - 1] = &chosen[stage]->GetParameters();
    }
    choice.channels = chosen[1] != nullptr ? &chosen[1]->GetChannels() : nullptr;
    // The stages' value layouts are final once chosen: one buffer, kept by the pass, holds them
    // all, so a draw allocates nothing and skips the stages without values.
    size_t offsets[kShaderStageCount] = {};
    size_t total = 0;
    choice.preparedSlotCount = 0;
    for (int slot = 0; slot < kShaderStageCount; ++slot)
    {
        offsets[slot] = total;
        if (choice.programs.parameters[slot] == nullptr)
            continue;
        GpuProgramParameters& parameters = const_cast<GpuProgramParameters&>(*choice.programs.parameters[slot]);
        // Must come before the size is read, since the layout settles the size. Sizes of 40, 0 and
        // 100 give offsets 0, 56 and 72 and a total of 188, and slots 0 and 2 are listed as
        // prepared.
        parameters.FinalizeIfChanged();
        total += static_cast<size_t>(parameters.GetValueBufferSize()) + 16;
        if (parameters.GetValueBufferSize() > 0)
            choice.preparedSlots[choice.preparedSlotCount++] = slot;
    }
    // The buffer only grows. The value pointers are taken after this, because resizing can move
    // the storage.
    if (m_ValueScratch.size() < total)
        m_ValueScratch.resize_initialized(total, 0);
    for (int slot = 0; slot < kShaderStageCount; ++slot)
        choice.values[slot] = choice.programs.parameters[slot] != nullptr ? m_ValueScratch.data() + offsets[slot] : nullptr;
    choice.wanted = wanted;
    // A later change of the global generation makes ApplyPassState discard this choice even when
    // the keywords are the same.
    choice.generation = GetVariantChoiceGeneration();
    // A choice that replaced or excluded variants is made again: the repairs it queued still have
    // to see the next draws.
    choice.valid = !replaced && restarts == 0;
}

const ChannelBindingMap* PassState::ApplyPassState(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global,
                                                   Shader* shader, const ShaderKeywordSet& wanted)
{
    // A reference, so it shows the new content after ChooseVariants refills m_LastChoice. A choice
    // left invalid is still used for this draw and is merely made again at the next one.
    const VariantChoice& choice = m_LastChoice;
    if (!choice.valid || !(choice.wanted == wanted) || choice.generation != GetVariantChoiceGeneration())
        ChooseVariants(shader, wanted);
    const ShaderStagePrograms& programs = choice.programs;

    GfxDevice& device = GetGfxDevice();
    if (device.IsThreadable())
    {
        // Values are resolved here into the pass's own buffer, which the next draw with this pass
        // overwrites. The other branch hands the property sheets to the device instead.
        for (int i = 0; i < choice.preparedSlotCount; ++i)
        {
            const int slot = choice.preparedSlots[i];
            uint8_t* start = const_cast<uint8_t*>(choice.values[slot]);
            const_cast<GpuProgramParameters&>(*programs.parameters[slot]).PrepareValues(properties, global.properties, start, start, nullptr, nullptr);
        }
        static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, choice.values);
    }
    else
    {
        device.SetShadersMainThread(programs, properties, global.properties);
    }

    if (m_OutsideProperties)
    {
        // The caller's key does not cover properties missing from the shader's defaults, so it is
        // replaced by one over everything this pass reads.
        key = ComputeStatePropertyKey(m_StateProperties, properties, global);
        CreateStateObjects(key, properties, global);
    }
    // A key no one made the states for (property values this pass has not seen yet): the states
    // come from those values, never from another key's record.
    const DeviceStateRecord* record = FindStateRecord(key);
    if (record == nullptr)
    {
        CreateStateObjects(key, properties, global);
        record = FindStateRecord(key);
    }
    if (record != nullptr)
    {
        device.SetBlendState(record->blend);
        device.SetDepthState(record->depth);
        device.SetRasterState(record->raster);
        // Resolved per draw and bound beside the state object, so animating the reference creates
        // no new records.
        const int reference = static_cast<int>(ResolveStateValue(m_StencilReference, properties, global));
        if (s_ApplyPassStencilState)
            device.SetStencilState(record->stencil, reference);
        else
            device.SetStencilRefBits(reference);
    }
    // Null when no variant was chosen for slot 1.
    return choice.channels;
}
}
