#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A package: one or more graphs ("prototypes"), each a list of inputs, nodes and outputs. Nodes
// compute RGBA images at the graph's output size; a node reads only nodes listed before it. UIDs
// of inputs and outputs are unique within a package.
//
// Stored form (little-endian): "OKSP", version 1, graph count; per graph its prototype name,
// inputs (UID, type, identifier, four default values), nodes (operation, sources A, B and mask,
// eight parameters, image input UID, bindings of parameters to input components) and outputs
// (UID, node, identifier). Strings are a 32-bit length and their bytes.

inline constexpr uint32_t kKitPackageMagic = 0x50534B4F; // "OKSP"
inline constexpr uint32_t kKitPackageVersion = 1;
inline constexpr uint32_t kKitNoNode = 0xFFFFFFFFu;

// The inputs a graph reads by name: the output size as the base-2 logarithms of width and height
// (integer pair, 0 to 11; 8 and 8, 256 × 256, when absent) and the seed of its noise (integer).
inline constexpr const char* kKitOutputSizeInput = "$outputsize";
inline constexpr const char* kKitRandomSeedInput = "$randomseed";
inline constexpr int kKitDefaultOutputSizeLog2 = 8;
inline constexpr int kKitMaximumOutputSizeLog2 = 11;

enum KitNodeOperation : uint32_t
{
    // params[0..3]: the colour.
    kKitNodeUniform = 0,
    // Tileable value noise, grey: params[0] cells across (1 to 256), params[1] octaves (1 to 8),
    // params[2] the weight of each further octave, params[3] added to the graph's seed.
    kKitNodeNoise = 1,
    // params[0..3] at the left edge to params[4..7] at the right edge.
    kKitNodeGradient = 2,
    // A and B blended by the mask's red channel, or by params[0] without a mask; params[1] the
    // mode: 0 mix, 1 multiply, 2 add (clamped to 1).
    kKitNodeBlend = 3,
    // The image input imageInputUID, sampled at the nearest texel; transparent black without one.
    kKitNodeImage = 4,
};
inline constexpr uint32_t kKitNodeOperationCount = 5;

struct KitParameterBinding
{
    uint32_t parameter; // 0 to 7
    uint32_t inputUID;
    uint32_t component; // 0 to 3
};

struct KitNode
{
    uint32_t operation = kKitNodeUniform;
    uint32_t sourceA = kKitNoNode;
    uint32_t sourceB = kKitNoNode;
    uint32_t sourceMask = kKitNoNode;
    float params[8] = {};
    uint32_t imageInputUID = 0;
    std::vector<KitParameterBinding> bindings;
};

struct KitGraphInput
{
    uint32_t uid = 0;
    uint32_t type = 0;
    std::string identifier;
    float defaultValue[4] = {};
};

struct KitGraphOutput
{
    uint32_t uid = 0;
    uint32_t node = 0;
    std::string identifier;
};

struct KitGraph
{
    std::string prototypeName;
    std::vector<KitGraphInput> inputs;
    std::vector<KitNode> nodes;
    std::vector<KitGraphOutput> outputs;
};

struct KitPackage
{
    std::vector<KitGraph> graphs;
};

std::vector<uint8_t> SerializeKitPackage(const KitPackage& package);
// False for bytes that are not a whole, valid package: unknown magic or version, short or
// trailing bytes, unknown input types or operations, a node reading itself or a later node,
// bindings past the parameters or components, outputs past the nodes, repeated UIDs.
bool ParseKitPackage(const void* data, size_t size, KitPackage& package);
