// Random streams and random stored type trees through MatchingRead of every shared type: reads
// must stay inside the allowed range, refuse impossible counts without allocating for them,
// keep the field stack balanced and never crash.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadValue.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"

namespace
{
int SwallowConsole(int, const char*, va_list) { return 0; }

// The running layout and a valid stream of it: the starting point of most inputs.
struct Sample
{
    TypeTree tree;
    std::vector<uint8_t> stream;
    std::vector<std::string> names;
    std::vector<std::string> types;
};

void AddOnce(std::vector<std::string>& pool, const char* text)
{
    if (text == nullptr)
        return;
    for (const std::string& existing : pool)
        if (existing == text)
            return;
    pool.emplace_back(text);
}

const Sample& GetSample()
{
    static const Sample sample = [] {
        Sample made;
        SharedTypesRecord record;
        record.FillWithSampleValues();
        BuildTypeTreeOfValue(record, made.tree, 0);
        made.stream = WriteToVector(record);
        for (uint64_t i = 0; i < made.tree.GetNodeCount(); ++i)
        {
            const TypeTreeIterator node(&made.tree, i);
            AddOnce(made.names, node.Name());
            AddOnce(made.types, node.Type());
        }
        for (const char* basic : {"bool", "SInt8", "UInt8", "SInt16", "UInt16", "int", "unsigned int", "SInt64",
                                  "UInt64", "float", "double", "char", "TypelessData", "vector", "string"})
            AddOnce(made.types, basic);
        AddOnce(made.names, "m_LodMesh");
        AddOnce(made.names, "m_Mesh");
        return made;
    }();
    return sample;
}

// Reads input bytes one at a time, zeros once they run out.
class InputBytes
{
public:
    InputBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Next() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    uint32_t Next32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Next();
        return value;
    }
    bool Empty() const { return m_Position >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

int32_t PickByteSize(InputBytes& input)
{
    static const int32_t kSizes[] = {-1, 0, 1, 2, 4, 8, 12, 16, 3, -7, 0x7FFFFFFF};
    const uint8_t choice = input.Next();
    if (choice < 240)
        return kSizes[choice % (sizeof(kSizes) / sizeof(kSizes[0]))];
    return static_cast<int32_t>(input.Next32());
}

uint32_t PickMetaFlags(InputBytes& input)
{
    const uint8_t choice = input.Next();
    uint32_t flags = 0;
    if (choice & 1)
        flags |= kMetaAlignAfter;
    if (choice & 2)
        flags |= kMetaAnyChildAligns;
    return flags;
}

// A tree of nodes described by the input: names and types from the sample's pools, depths that
// mostly nest properly and sometimes jump.
void BuildRandomTree(InputBytes& input, const Sample& sample, TypeTree& tree)
{
    tree.Reset();
    tree.SetNameString(tree.Root(), input.Next() & 1 ? "Base" : "Other");
    tree.SetTypeString(tree.Root(), "SharedTypesRecord");
    tree.NodeAt(0).byteSize = PickByteSize(input);
    const uint32_t nodeCount = 1 + input.Next() % 64;
    uint8_t depth = 0;
    for (uint32_t i = 0; i < nodeCount && !input.Empty(); ++i)
    {
        const uint8_t step = input.Next();
        if (step % 4 == 0 || depth == 0)
            depth = static_cast<uint8_t>(depth + 1);
        else if (step % 4 == 1 && depth > 1)
            depth = static_cast<uint8_t>(depth - 1);
        else if (step % 4 == 3)
            depth = static_cast<uint8_t>(1 + step % 6);
        const TypeTreeIterator node = tree.AddChild(tree.Root());
        TypeTreeNode& record = tree.NodeAt(node.GetIndex());
        record.depth = depth;
        tree.SetNameString(node, sample.names[input.Next() % sample.names.size()].c_str());
        tree.SetTypeString(node, sample.types[input.Next() % sample.types.size()].c_str());
        TypeTreeNode& filled = tree.NodeAt(node.GetIndex());
        filled.byteSize = PickByteSize(input);
        filled.metaFlags = PickMetaFlags(input);
        filled.isArray = input.Next() % 5 == 0 ? 1 : 0;
        filled.version = static_cast<int16_t>(input.Next() % 4);
    }
}

// Changes some nodes of the sample's tree: sizes, flags, array marks, names and depths.
void MutateTree(InputBytes& input, const Sample& sample, TypeTree& tree)
{
    const uint32_t changes = 1 + input.Next() % 8;
    for (uint32_t i = 0; i < changes && !input.Empty(); ++i)
    {
        const uint64_t index = input.Next() % tree.GetNodeCount();
        const TypeTreeIterator node(&tree, index);
        switch (input.Next() % 6)
        {
        case 0: tree.NodeAt(index).byteSize = PickByteSize(input); break;
        case 1: tree.NodeAt(index).metaFlags ^= PickMetaFlags(input); break;
        case 2: tree.NodeAt(index).isArray ^= 1; break;
        case 3: tree.SetNameString(node, sample.names[input.Next() % sample.names.size()].c_str()); break;
        case 4: tree.SetTypeString(node, sample.types[input.Next() % sample.types.size()].c_str()); break;
        default:
            if (index != 0)
                tree.NodeAt(index).depth = static_cast<uint8_t>(1 + input.Next() % 8);
            break;
        }
    }
}

void ReadRecord(const TypeTree& tree, const std::vector<uint8_t>& stream, uint64_t begin, uint32_t options)
{
    // The object lies inside a larger buffer, so a read past its range would see foreign bytes
    // (and, past the buffer, the address sanitizer's red zone).
    MemoryCacheReader reader(stream.data(), stream.size());
    SharedTypesRecord record;
    MatchingRead transfer;
    transfer.Start(tree.Root(), static_cast<int64_t>(begin), options, kMemDefault);
    transfer.GetCursor().InitRead(reader, begin, stream.size() - begin);
    if (transfer.BeginField("Base", "SharedTypesRecord", nullptr, kMatchingIgnoreTypeName) != kMatchingFieldNotStored)
    {
        SerializeTraits<SharedTypesRecord>::Transfer(record, transfer);
        transfer.EndField();
    }
    if (transfer.GetOpenFieldCount() != 0)
        __builtin_trap();
    transfer.GetCursor().EndRead();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    SetConsoleHook(&SwallowConsole);
    RegisterBasicTypeConversions();
    // The former name the sample's field names include.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    InputBytes input(data + 1, size - 1);
    const uint8_t mode = data[0];
    const Sample& sample = GetSample();

    TypeTree tree = sample.tree;
    if (mode & 1)
        BuildRandomTree(input, sample, tree);
    else if (mode & 2)
        MutateTree(input, sample, tree);

    std::vector<uint8_t> stream = sample.stream;
    if (mode & 4)
    {
        // The remaining input replaces the stream.
        stream.clear();
        while (!input.Empty())
            stream.push_back(input.Next());
    }
    else
    {
        // Or is overlaid on the valid stream, optionally cut short.
        for (size_t i = 0; !input.Empty(); ++i)
            stream[(i * 13) % stream.size()] ^= input.Next();
        if (mode & 8)
            stream.resize(stream.size() * (mode >> 4) / 16);
    }

    const uint32_t options = (mode & 0x10) ? kTransferSwapByteOrder : 0;
    ReadRecord(tree, stream, 0, options);
    if (stream.size() > 8)
        ReadRecord(tree, stream, (mode >> 5) % 8, options);
    return 0;
}
