#include "Platform/ProceduralKit/KitPackage.h"
#include <set>
#include "Platform/ProceduralKit/KitByteStream.h"
#include "Platform/ProceduralKit/SubstanceKit.h"

namespace
{
constexpr uint32_t kMaximumGraphs = 256;
constexpr uint32_t kMaximumInputs = 1024;
constexpr uint32_t kMaximumNodes = 4096;
constexpr uint32_t kMaximumOutputs = 1024;
constexpr uint32_t kMaximumBindings = 8;
constexpr uint32_t kMaximumString = 4096;
// The fewest stored bytes of each record, for the count checks.
constexpr size_t kStoredInputBytes = 4 + 4 + 4 + 16;
constexpr size_t kStoredNodeBytes = 4 * 4 + 32 + 4 + 4;
constexpr size_t kStoredOutputBytes = 4 + 4 + 4;
constexpr size_t kStoredBindingBytes = 12;

const KitGraphInput* FindInput(const KitGraph& graph, uint32_t uid)
{
    for (const KitGraphInput& input : graph.inputs)
    {
        if (input.uid == uid)
            return &input;
    }
    return nullptr;
}

bool IsValidSource(uint32_t source, size_t nodeIndex) { return source == kKitNoNode || source < nodeIndex; }

bool IsValidGraph(const KitGraph& graph)
{
    for (size_t n = 0; n < graph.nodes.size(); ++n)
    {
        const KitNode& node = graph.nodes[n];
        if (node.operation >= kKitNodeOperationCount || !IsValidSource(node.sourceA, n) || !IsValidSource(node.sourceB, n) ||
            !IsValidSource(node.sourceMask, n))
            return false;
        if (node.operation == kKitNodeBlend && (node.sourceA == kKitNoNode || node.sourceB == kKitNoNode))
            return false;
        if (node.imageInputUID != 0)
        {
            const KitGraphInput* image = FindInput(graph, node.imageInputUID);
            if (image == nullptr || image->type != kKitInputImage)
                return false;
        }
        for (const KitParameterBinding& binding : node.bindings)
        {
            const KitGraphInput* input = FindInput(graph, binding.inputUID);
            if (binding.parameter >= 8 || binding.component >= 4 || input == nullptr || input->type == kKitInputImage)
                return false;
        }
    }
    for (const KitGraphOutput& output : graph.outputs)
    {
        if (output.node >= graph.nodes.size())
            return false;
    }
    return true;
}
} // namespace

std::vector<uint8_t> SerializeKitPackage(const KitPackage& package)
{
    KitByteWriter out;
    out.U32(kKitPackageMagic);
    out.U32(kKitPackageVersion);
    out.U32(static_cast<uint32_t>(package.graphs.size()));
    for (const KitGraph& graph : package.graphs)
    {
        out.String(graph.prototypeName);
        out.U32(static_cast<uint32_t>(graph.inputs.size()));
        for (const KitGraphInput& input : graph.inputs)
        {
            out.U32(input.uid);
            out.U32(input.type);
            out.String(input.identifier);
            for (float value : input.defaultValue)
                out.F32(value);
        }
        out.U32(static_cast<uint32_t>(graph.nodes.size()));
        for (const KitNode& node : graph.nodes)
        {
            out.U32(node.operation);
            out.U32(node.sourceA);
            out.U32(node.sourceB);
            out.U32(node.sourceMask);
            for (float value : node.params)
                out.F32(value);
            out.U32(node.imageInputUID);
            out.U32(static_cast<uint32_t>(node.bindings.size()));
            for (const KitParameterBinding& binding : node.bindings)
            {
                out.U32(binding.parameter);
                out.U32(binding.inputUID);
                out.U32(binding.component);
            }
        }
        out.U32(static_cast<uint32_t>(graph.outputs.size()));
        for (const KitGraphOutput& output : graph.outputs)
        {
            out.U32(output.uid);
            out.U32(output.node);
            out.String(output.identifier);
        }
    }
    return std::move(out.Result());
}

bool ParseKitPackage(const void* data, size_t size, KitPackage& package)
{
    package.graphs.clear();
    KitByteReader in(data, size);
    if (in.U32() != kKitPackageMagic || in.U32() != kKitPackageVersion)
        return false;
    const uint32_t graphCount = in.Count(kMaximumGraphs, 12);
    std::set<uint32_t> uids;
    bool unique = true;
    package.graphs.resize(graphCount);
    for (KitGraph& graph : package.graphs)
    {
        graph.prototypeName = in.String(kMaximumString);
        graph.inputs.resize(in.Count(kMaximumInputs, kStoredInputBytes));
        for (KitGraphInput& input : graph.inputs)
        {
            input.uid = in.U32();
            input.type = in.U32();
            input.identifier = in.String(kMaximumString);
            for (float& value : input.defaultValue)
                value = in.F32();
            if (!IsKitInputType(input.type))
                in.Fail();
            unique = unique && input.uid != 0 && uids.insert(input.uid).second;
        }
        graph.nodes.resize(in.Count(kMaximumNodes, kStoredNodeBytes));
        for (KitNode& node : graph.nodes)
        {
            node.operation = in.U32();
            node.sourceA = in.U32();
            node.sourceB = in.U32();
            node.sourceMask = in.U32();
            for (float& value : node.params)
                value = in.F32();
            node.imageInputUID = in.U32();
            node.bindings.resize(in.Count(kMaximumBindings, kStoredBindingBytes));
            for (KitParameterBinding& binding : node.bindings)
            {
                binding.parameter = in.U32();
                binding.inputUID = in.U32();
                binding.component = in.U32();
            }
        }
        graph.outputs.resize(in.Count(kMaximumOutputs, kStoredOutputBytes));
        for (KitGraphOutput& output : graph.outputs)
        {
            output.uid = in.U32();
            output.node = in.U32();
            output.identifier = in.String(kMaximumString);
            unique = unique && output.uid != 0 && uids.insert(output.uid).second;
        }
        if (!in.Ok())
            break;
    }
    bool valid = in.Ok() && in.AtEnd() && unique;
    for (size_t g = 0; valid && g < package.graphs.size(); ++g)
        valid = IsValidGraph(package.graphs[g]);
    if (!valid)
        package.graphs.clear();
    return valid;
}
