#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class Shader;
class ChannelBindingMap;

namespace Pipeform
{
class Pass;
class Program;
class PropertySheet;
struct GlobalShaderState;

// The device state objects made for one key of property values.
struct DeviceStateRecord
{
    uint32_t key = 0;
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
};

// Indices of the thirteen render-state values.
enum PassStateValue
{
    kStateBlendSource = 0,
    kStateBlendDestination,
    kStateAlphaBlendSource,
    kStateAlphaBlendDestination,
    kStateBlendOperation,
    kStateAlphaBlendOperation,
    kStateColorMask,
    kStateAlphaToMask,
    kStateZWrite,
    kStateZTest,
    kStateCull,
    kStateOffsetUnits,
    kStateOffsetFactor,
    kStateValueCount,
};

// A stencil group: comparison, pass, fail, depth-fail.
struct StencilGroup
{
    FloatVal comparison = FloatVal::Constant(8.0f);
    FloatVal pass = FloatVal::Constant(0.0f);
    FloatVal fail = FloatVal::Constant(0.0f);
    FloatVal depthFail = FloatVal::Constant(0.0f);

    // All four constant (8, 0, 0, 0).
    bool IsDefault() const;
};

// The fixed render state of a normal pass (any value may read a property) and its programs.
class PassState
{
public:
    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // Takes the values of the parsed state; a shadow caster drops the (1, 1) depth offset. The
    // stencil reference's property joins the pass's used names.
    void Build(const ParserState& parsed, bool isShadowCaster, UsedShaderPropertyNames& usedNames);
    // The device state objects of a key, made once.
    void CreateStateObjects(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global);
    // The plain property names the render state reads, into the pass and the shader's list.
    void CollectStateProperties(const PropertySheet* defaults, dynamic_array<int32_t>& shaderList);
    // Nothing for a null program; an unusable one marks the state invalid.
    void AttachProgram(int stage, Program* program);
    // Drops the variants of the excluded sets from every program.
    void PruneExcludedSets();
    bool IsStateSupported() const;
    bool HasShadowVariants() const;
    // Chooses the variants of every stage, binds them and sets the device state of the key.
    const ChannelBindingMap* ApplyPassState(uint32_t key, const PropertySheet* properties, const GlobalShaderState& global,
                                            Shader* shader, const ShaderKeywordSet& wanted);

    // The resolved, clamped descriptors of a key (the first record's when none matches).
    static GfxBlendState ResolveBlend(const PassState& state, const PropertySheet* properties, const GlobalShaderState& global);
    GfxDepthState ResolveDepth(const PropertySheet* properties, const GlobalShaderState& global) const;
    GfxRasterState ResolveRaster(const PropertySheet* properties, const GlobalShaderState& global) const;
    GfxStencilState ResolveStencil(const PropertySheet* properties, const GlobalShaderState& global) const;

    // Null when no record was made for the key.
    const DeviceStateRecord* FindStateRecord(uint32_t key) const;
    const dynamic_array<DeviceStateRecord>& GetStateRecords() const { return m_StateObjects; }
    Program* GetProgram(int stage) const { return m_Programs[stage]; }
    bool IsInvalid() const { return m_Invalid; }
    void SetInvalid() { m_Invalid = true; }
    const dynamic_array<int32_t>& GetStateProperties() const { return m_StateProperties; }
    bool HasOutsideProperties() const { return m_OutsideProperties; }
    dynamic_array<ShaderKeywordSet>& GetExcludedKeywordSets() { return m_ExcludedKeywordSets; }
    const FloatVal& GetValue(int index) const { return m_Values[index]; }
    void SetValue(int index, const FloatVal& value) { m_Values[index] = value; }
    StencilGroup& GetStencilGroup(int group) { return m_StencilGroups[group]; }
    const FloatVal& GetStencilReference() const { return m_StencilReference; }
    int lightMode = 0;
    int gpuProgramID = -1;

    static constexpr int kProgramSlotCount = 6;

private:
    // The variants of the last wanted set, bound again while no program's choices have changed.
    struct VariantChoice
    {
        ShaderKeywordSet wanted;
        uint32_t generation = 0;
        bool valid = false;
        ShaderStagePrograms programs;
        const ChannelBindingMap* channels = nullptr;
        // Each stage's values in the pass's buffer, and the stages that have values.
        const uint8_t* values[kShaderStageCount] = {};
        int preparedSlots[kShaderStageCount] = {};
        int preparedSlotCount = 0;
    };

    void AddStateProperty(const FloatVal& value, const PropertySheet* defaults);
    void ChooseVariants(Shader* shader, const ShaderKeywordSet& wanted);

    dynamic_array<DeviceStateRecord> m_StateObjects;
    FloatVal m_StencilReference = FloatVal::Constant(0.0f);
    Program* m_Programs[kProgramSlotCount] = {};
    dynamic_array<ShaderKeywordSet> m_ExcludedKeywordSets;
    bool m_Invalid = false;
    dynamic_array<int32_t> m_StateProperties;
    bool m_OutsideProperties = false;
    FloatVal m_Values[kStateValueCount];
    FloatVal m_StencilReadMask = FloatVal::Constant(255.0f);
    FloatVal m_StencilWriteMask = FloatVal::Constant(255.0f);
    StencilGroup m_StencilGroups[3]; // both faces, front, back
    // The stages' parameter values of the last application, for the threadable devices.
    dynamic_array<uint8_t> m_ValueScratch;
    VariantChoice m_LastChoice;
};

// A state value: its constant, or the property's float through the lookup chain.
float ResolveStateValue(const FloatVal& value, const PropertySheet* properties, const GlobalShaderState& global);
// Whether passes set their own stencil state (the render loops turn this off while they drive the
// stencil buffer themselves).
void SetApplyPassStencilState(bool apply);
bool GetApplyPassStencilState();
}
