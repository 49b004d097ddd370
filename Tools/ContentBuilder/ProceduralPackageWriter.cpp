/*
 * Collects texture prototypes into one package and works out which outputs each input can
 * influence. The Add calls append to the newest prototype, and one UID counter serves inputs and
 * outputs across all prototypes. Nodes name their sources by index, so a source is added before
 * the nodes that read it. Describe relies on that order to carry input UIDs from node to node and
 * on to the outputs.
 */
#include "Tools/ContentBuilder/ProceduralPackageWriter.h"
#include <algorithm>
#include <set>

void ProceduralPackageBuilder::AddPrototype(const std::string& name)
{
    m_Package.graphs.emplace_back();
    m_Package.graphs.back().prototypeName = name;
}

KitGraph& ProceduralPackageBuilder::Current()
{
    // Inputs, nodes or outputs added before any AddPrototype call open a prototype with a default
    // name. The returned reference points into m_Package.graphs, so a later AddPrototype can
    // invalidate it.
    if (m_Package.graphs.empty())
        AddPrototype("Prototype");
    return m_Package.graphs.back();
}

uint32_t ProceduralPackageBuilder::AddInput(const std::string& identifier, uint32_t type, float x, float y, float z, float w)
{
    KitGraphInput input;
    input.uid = m_NextUID++;
    input.type = type;
    input.identifier = identifier;
    input.defaultValue[0] = x;
    input.defaultValue[1] = y;
    input.defaultValue[2] = z;
    input.defaultValue[3] = w;
    Current().inputs.push_back(input);
    return input.uid;
}

uint32_t ProceduralPackageBuilder::AddNode(const KitNode& node)
{
    Current().nodes.push_back(node);
    return static_cast<uint32_t>(Current().nodes.size() - 1);
}

uint32_t ProceduralPackageBuilder::AddOutput(const std::string& identifier, uint32_t node)
{
    KitGraphOutput output;
    output.uid = m_NextUID++;
    output.node = node;
    output.identifier = identifier;
    Current().outputs.push_back(output);
    return output.uid;
}

std::vector<ProceduralPackageBuilder::Prototype> ProceduralPackageBuilder::Describe() const
{
    std::vector<Prototype> prototypes;
    uint32_t index = 0;
    for (const KitGraph& graph : m_Package.graphs)
    {
        // The inputs each node reads, its sources' included.
        std::vector<std::set<uint32_t>> reads(graph.nodes.size());
        // One forward pass is enough, because a source's set is complete before a later node
        // merges it. If node 0 binds input 1, and node 2 reads node 0 and binds input 2, reads[2]
        // becomes {1, 2}.
        for (size_t n = 0; n < graph.nodes.size(); ++n)
        {
            const KitNode& node = graph.nodes[n];
            for (uint32_t source : {node.sourceA, node.sourceB, node.sourceMask})
            {
                if (source != kKitNoNode && source < n)
                    reads[n].insert(reads[source].begin(), reads[source].end());
            }
            for (const KitParameterBinding& binding : node.bindings)
                reads[n].insert(binding.inputUID);
            // UIDs start at 1, which leaves 0 free to mean that the node has no image input.
            if (node.imageInputUID != 0)
                reads[n].insert(node.imageInputUID);
        }
        Prototype prototype;
        prototype.name = graph.prototypeName;
        for (const KitGraphInput& graphInput : graph.inputs)
        {
            Input input;
            input.identifier = graphInput.identifier;
            input.uid = graphInput.uid;
            input.type = graphInput.type;
            // The index runs on across prototypes: after a prototype with three inputs, the next
            // one's first input gets 3.
            input.index = index++;
            std::copy(graphInput.defaultValue, graphInput.defaultValue + 4, input.defaultValue);
            for (const KitGraphOutput& output : graph.outputs)
            {
                // The size and the seed reach every output.
                const bool global = graphInput.identifier == kKitOutputSizeInput || graphInput.identifier == kKitRandomSeedInput;
                // An output whose node index is out of range is reached by the global inputs
                // alone.
                if (global || (output.node < reads.size() && reads[output.node].count(graphInput.uid) != 0))
                    input.alteredOutputs.push_back(output.uid);
            }
            std::sort(input.alteredOutputs.begin(), input.alteredOutputs.end());
            prototype.inputs.push_back(input);
        }
        for (const KitGraphOutput& output : graph.outputs)
            prototype.outputs.push_back(Output{output.identifier, output.uid});
        prototypes.push_back(prototype);
    }
    return prototypes;
}
