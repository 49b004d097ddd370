#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/ProceduralKit/KitPackage.h"

// Writes procedural-texture packages: prototypes of inputs, nodes and outputs, UIDs given in the
// order they are added (from 1, unique in the package). Describe() lists what a material of each
// prototype stores about its inputs and outputs: the UIDs, each input's description index in a
// link of the whole package, and the outputs each input reaches through the nodes.
class ProceduralPackageBuilder
{
public:
    struct Input
    {
        std::string identifier;
        uint32_t uid = 0;
        uint32_t type = 0;
        uint32_t index = 0;
        float defaultValue[4] = {};
        std::vector<uint32_t> alteredOutputs; // ascending
    };
    struct Output
    {
        std::string identifier;
        uint32_t uid = 0;
    };
    struct Prototype
    {
        std::string name;
        std::vector<Input> inputs;
        std::vector<Output> outputs;
    };

    // Starts a prototype; what follows is added to it.
    void AddPrototype(const std::string& name);
    uint32_t AddInput(const std::string& identifier, uint32_t type, float x = 0, float y = 0, float z = 0, float w = 0);
    // The node's index in its prototype; sources must be indices returned before.
    uint32_t AddNode(const KitNode& node);
    uint32_t AddOutput(const std::string& identifier, uint32_t node);

    const KitPackage& GetPackage() const { return m_Package; }
    std::vector<uint8_t> Write() const { return SerializeKitPackage(m_Package); }
    std::vector<Prototype> Describe() const;

private:
    KitGraph& Current();

    KitPackage m_Package;
    uint32_t m_NextUID = 1;
};
