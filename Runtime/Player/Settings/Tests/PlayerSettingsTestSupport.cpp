/*
 * Builds inputs for the settings tests: a new object made through the class registry, and a byte
 * stream generated from a type tree. The generator walks the tree depth first and derives each
 * leaf from a running counter and the seed. It pads where a node's flags ask for it, so the bytes
 * follow the described layout.
 */
#include "Runtime/Player/Settings/Tests/PlayerSettingsTestSupport.h"
#include <cstring>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

PlayerSettings* NewPlayerSettings()
{
    return ObjectCast<PlayerSettings>(CreateObjectOfClass(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

namespace
{
struct StreamSynthesizer
{
    std::vector<uint8_t> bytes;
    int seed;
    int counter = 0;

    template<class T>
    void Put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void AlignAfter(const TypeTreeIterator& node)
    {
        if ((node.GetNode()->metaFlags & kMetaAlignAfter) != 0)
        {
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
        }
    }

    // The counter moves once per leaf, which keeps integers apart: the third leaf is 1003 with
    // seed 1 and 2003 with seed 2, while as a bool it is 0 and then 1.
    void Leaf(const TypeTreeIterator& node)
    {
        const std::string type = node.Type();
        ++counter;
        if (type == "bool")
            Put<uint8_t>(static_cast<uint8_t>((counter + seed) % 2));
        else if (type == "char")
            Put<char>(static_cast<char>('a' + (counter + seed) % 26));
        else if (type == "float")
            Put<float>(0.25f * static_cast<float>(counter) + static_cast<float>(seed));
        else if (node.GetNode()->byteSize == 8)
            Put<int64_t>(1000 * seed + counter);
        else if (node.GetNode()->byteSize == 4)
            Put<int32_t>(1000 * seed + counter);
        else
            Put<uint8_t>(static_cast<uint8_t>(counter));
    }

    void Node(const TypeTreeIterator& node)
    {
        const std::string type = node.Type();
        // Tested before the children are looked at, since a reference would otherwise be filled
        // with leaf numbers that point at objects.
        if (type.rfind("PPtr<", 0) == 0)
        {
            Put<int32_t>(0);
            Put<int64_t>(0);
        }
        else if (node.GetNode()->isArray)
        {
            // An array node's first child is its size and the second its element. Characters get 3
            // + seed entries, so seed 2 makes a five-letter string.
            const TypeTreeIterator element = node.FirstChild().NextSibling();
            const int32_t count = std::string(element.Type()) == "char" ? 3 + seed : 2;
            Put<int32_t>(count);
            for (int32_t i = 0; i < count; ++i)
                Node(element);
        }
        else if (node.FirstChild().IsNull())
        {
            Leaf(node);
        }
        else
        {
            for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
                Node(child);
        }
        AlignAfter(node);
    }
};
} // namespace

std::vector<uint8_t> SynthesizeStoredStream(const TypeTree& tree, int seed)
{
    StreamSynthesizer synthesizer;
    synthesizer.seed = seed;
    synthesizer.Node(tree.Root());
    return synthesizer.bytes;
}
