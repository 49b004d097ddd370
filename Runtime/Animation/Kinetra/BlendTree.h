#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

namespace kinetra
{
struct AnimationSetClip;
struct ValueArray;
struct ValueTable;

enum BlendKind : uint32_t
{
    kLinear1D = 0,
    kDirectional2D = 1,
    kPolarGradient2D = 2,
    kCartesianGradient2D = 3,
    kDirectWeights = 4,
};

struct Blend1DData
{
    uint32_t thresholdCount = 0;
    OffsetPtr<float> thresholds; // one per child, ascending
};

struct BlendNeighbours
{
    uint32_t count = 0;
    OffsetPtr<uint32_t> children;
};

// A 2-D node's child positions with the gradient bands' precomputed pair data; pair (i, j) at i + j·n.
struct Blend2DData
{
    uint32_t childCount = 0;
    uint32_t positionCount = 0;
    OffsetPtr<float> positions; // n pairs
    uint32_t magnitudeCount = 0;
    OffsetPtr<float> magnitudes;
    uint32_t pairVectorCount = 0;
    OffsetPtr<float> pairVectors; // n·n pairs
    uint32_t pairScaleCount = 0;
    OffsetPtr<float> pairScales;
    uint32_t neighbourListCount = 0;
    OffsetPtr<BlendNeighbours> neighbours;
};

struct BlendDirectData
{
    uint32_t count = 0;
    OffsetPtr<uint32_t> parameterIDs; // one per child; all bits set for none
    bool normalize = false;
};

struct BlendNode
{
    static constexpr uint32_t kNoClip = 0xFFFFFFFFu;

    uint32_t kind = kLinear1D;
    uint32_t firstParameterID = 0;
    uint32_t secondParameterID = 0;
    uint32_t childCount = 0;
    OffsetPtr<uint32_t> children;
    OffsetPtr<Blend1DData> blend1D;
    OffsetPtr<Blend2DData> blend2D;
    OffsetPtr<BlendDirectData> blendDirect;
    uint32_t clipIndex = kNoClip; // a leaf's clip in the controller's list; kNoClip for inner nodes
    float durationFactor = 1.0f;
    uint32_t cycleOffset = 0; // carried to the leaf as stored
    bool mirror = false;
};

// Node 0 is the root; every child has a higher index than its parent.
struct BlendTreeData
{
    uint32_t nodeCount = 0;
    OffsetPtr<OffsetPtr<BlendNode>> nodes;
};

struct BlendTreeInput
{
    const ValueTable* valueTable = nullptr;
    const ValueArray* values = nullptr;
};

struct BlendLeafInfo
{
    float weight = 0.0f;
    uint32_t clipIndex = 0;
    float inverseDurationFactor = 1.0f;
    bool mirror = false;
    uint8_t flags[3] = {0, 0, 0};
    uint32_t cycleOffset = 0;
    int32_t leafOrdinal = 0; // among all leaves in node order, weightless ones counted
};

struct BlendTreeOutput
{
    BlendLeafInfo* leaves = nullptr;
    uint32_t leafCount = 0;
    float duration = 0.0f;
};

struct BlendTreeWorkspace
{
    float* nodeWeights = nullptr;
    float* childWeights = nullptr;
    int32_t* nodeInts = nullptr;
    float* nodePairs = nullptr; // two floats per node
    uint32_t nodeCount = 0;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendLeafInfo* CreateBlendLeafInfos(uint32_t count, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// One weight per leaf clip (weightless leaves give no record) and the blended duration, from the
// parameters; clips are the controller's, by clip index (a clip without a constant: length 0).
void EvaluateBlendTree(const BlendTreeData& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSetClip* clips);

// A node's child weights at (x, y) (y unused by the 1-D kind), into childWeights.
void ComputeChildWeights(const BlendNode& node, BlendTreeWorkspace& workspace, float* childWeights, float x, float y);
void Linear1DWeights(const Blend1DData& data, uint32_t childCount, float* weights, float x);
void Directional2DWeights(const Blend2DData& data, float* weights, float x, float y);
void PolarGradient2DWeights(const Blend2DData& data, float* weights, float* items, float x, float y);
void CartesianGradient2DWeights(const Blend2DData& data, float* weights, float* items, float x, float y);
} // namespace kinetra
