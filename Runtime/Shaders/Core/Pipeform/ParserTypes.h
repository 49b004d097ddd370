#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"

// The parse result of one shader text: what the parser read, before anything is built from it.
namespace Pipeform
{
// A constant, or a property reference when name is not -1. Enumerated settings keep their
// number in the float. Plain data: it travels on the parser's value stack.
struct FloatVal
{
    float val;
    int32_t name;

    static FloatVal Constant(float value) { return {value, -1}; }
    static FloatVal Property(int32_t property) { return {0.0f, property}; }
    bool operator==(const FloatVal& other) const { return val == other.val && name == other.name; }
};

// A colour of four values, or a whole-colour property reference when nameID is not -1; name is
// the bracket name as written (interned, never freed), empty for constants.
struct ColorVal
{
    FloatVal r, g, b, a;
    int32_t nameID;
    const char* name;

    static ColorVal Constant(float r, float g, float b, float a)
    {
        return {FloatVal::Constant(r), FloatVal::Constant(g), FloatVal::Constant(b), FloatVal::Constant(a), -1, ""};
    }
};

// Source channel of each of the 28 vertex-component targets (-1 unbound), with masks of the bound
// targets and the used sources.
struct ChannelBindings
{
    static constexpr int kTargetCount = 28;
    int32_t sources[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ChannelBindings()
    {
        for (int32_t& source : sources)
            source = -1;
    }
    // Without validation; a target of -1 only records the source.
    void Bind(int32_t source, int32_t target);
};

// The source channel of a name ("VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1" ... "TANGENT",
// compared after upper-casing), -1 for any other.
int32_t GetSourceChannelForName(const char* name);

// The render state in force at one point of the text.
struct ParserState
{
    std::string name;
    FloatVal zTest, zWrite;
    int32_t alphaTestFunction;
    FloatVal alphaTestReference;
    FloatVal shininess, cullMode;
    FloatVal offsetFactor, offsetUnits;
    bool lighting;
    FloatVal alphaToMask;
    FloatVal blendSource, blendDestination, alphaBlendSource, alphaBlendDestination;
    FloatVal blendOperation, alphaBlendOperation;
    FloatVal colorMask;
    ColorVal constantColor, diffuse, ambient, specular, emission;
    bool separateSpecular;
    // Both faces, front faces, back faces: pass, fail, depth fail, comparison.
    FloatVal stencilPass, stencilFail, stencilZFail, stencilComp;
    FloatVal stencilPassFront, stencilFailFront, stencilZFailFront, stencilCompFront;
    FloatVal stencilPassBack, stencilFailBack, stencilZFailBack, stencilCompBack;
    FloatVal stencilReadMask, stencilWriteMask, stencilRef;
    FloatVal fogStart, fogEnd, fogDensity;
    ColorVal fogColor;
    int32_t fogMode; // -1 global, 0 off, 1 linear, 2 exp, 3 exp2
    int32_t gpuProgramID;
    int32_t colorMaterialMode; // 0 none, 1 emission, 2 ambient and diffuse
    ChannelBindings channels;
    ShaderTagMap tags;
    int32_t lod;

    // The state at the start of every parse.
    ParserState();
};

struct ParserProperty
{
    enum Type
    {
        kColor = 0,
        kVector = 1,
        kFloat = 2,
        kRange = 3,
        kTexture = 4,
    };
    enum Flags
    {
        kHideInInspector = 1 << 0,
        kPerRendererData = 1 << 1,
        kNoScaleOffset = 1 << 2,
        kNormal = 1 << 3,
        kHDR = 1 << 4,
        kGamma = 1 << 5,
    };
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t type = kColor;
    int32_t flags = 0;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string defaultTextureName;
    int32_t textureDimension = 5;
};

class ParserBasePass
{
public:
    enum Kind
    {
        kNormal = 0,
        kUse = 1,
        kGrab = 2,
    };
    explicit ParserBasePass(int32_t kind) : m_Kind(kind) {}
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;
    virtual ~ParserBasePass() = default;
    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

struct ParserTextureStage
{
    int32_t property = -1;
    uint32_t colorCombiner = (1u << 24) | (1u << 16);
    uint32_t alphaCombiner = (1u << 24) | (5u << 16) | 4u;
    ColorVal constantColor{{0.0f, -1}, {0.0f, -1}, {0.0f, -1}, {0.0f, -1}, -1, ""};
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;
};

struct ParserSubProgram
{
    struct ValueParameter
    {
        std::string name;
        int32_t type;
        int32_t index;
        int32_t rowCount;
    };
    struct TextureParameter
    {
        std::string name;
        int32_t index;
        int32_t samplerIndex;
        int32_t dimension;
    };
    struct BufferParameter
    {
        std::string name;
        int32_t index;
    };
    struct ConstantBuffer
    {
        std::string name;
        std::vector<ValueParameter> matrixParams;
        std::vector<ValueParameter> valueParams;
        int32_t size;
    };
    struct ConstantBufferBinding
    {
        std::string name;
        int32_t bindIndex;
    };

    std::string programText;
    ChannelBindings channels;
    ShaderKeywordSet keywords;
    std::vector<ValueParameter> valueParams;
    std::vector<ValueParameter> matrixParams;
    std::vector<TextureParameter> textureParams;
    std::vector<BufferParameter> bufferParams;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<ConstantBufferBinding> constantBufferBindings;

    ParserSubProgram()
    {
        valueParams.reserve(8);
        matrixParams.reserve(4);
        textureParams.reserve(4);
    }
};

using ParserProgram = std::vector<ParserSubProgram*>;
inline constexpr int kParserProgramSlotCount = 6; // unused, vertex, fragment, geometry, hull, domain

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kNormal) {}
    ~ParserPass() override;

    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    ParserProgram* programs[kParserProgramSlotCount] = {};
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(std::string reference) : ParserBasePass(kUse), passReference(std::move(reference)) {}
    std::string passReference;
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kGrab) {}
    std::string name;
    std::string textureName;
    ShaderTagMap tags;
};

struct ParserSubShader
{
    ParserSubShader() = default;
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;
    ~ParserSubShader();

    std::vector<ParserBasePass*> passes;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    ParserShader() = default;
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;
    ~ParserShader();

    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

void DeleteParserProgram(ParserProgram* program);
}
