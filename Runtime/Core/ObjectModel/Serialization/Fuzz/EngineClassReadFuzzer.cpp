// Random and damaged stored forms of every creatable engine class, read the way a serialised file
// is read: through the class's matching read against its own stored layout or a damaged one, and
// through its linear reads in both byte orders. Reads stay inside the object's bytes, refuse
// impossible counts and never crash; each object is made and deleted within one input.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
int SwallowClassReadConsole(int, const char*, va_list) { return 0; }

// One creatable class: its running layout and a valid stream of a fresh object.
struct StoredClass
{
    int classID;
    TypeTree tree;
    std::vector<uint8_t> stream;
};

std::vector<StoredClass>& StoredClasses()
{
    static std::vector<StoredClass> classes;
    return classes;
}

void CollectStoredClasses()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    CollectDerivedClassIDs(Object::kClassID, classIDs, true);
    for (int classID : classIDs)
    {
        Object* object = CreateObjectOfClass(classID, 2, kMemDefault, kCreateObjectFromNonMainThread);
        if (object == nullptr)
            continue;
        StoredClass stored;
        stored.classID = classID;
        BuildTypeTreeOfObject(*object, stored.tree, 0);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(*object, bytes, 0);
        stored.stream.assign(bytes.begin(), bytes.end());
        DeleteUnregisteredObject(object);
        StoredClasses().push_back(std::move(stored));
    }
}

class ClassReadInput
{
public:
    ClassReadInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Position >= m_Size; }
    uint8_t Next() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Changes some nodes of a stored layout: sizes, flags, array marks and depths.
void DamageTree(ClassReadInput& input, TypeTree& tree)
{
    const uint32_t changes = 1 + input.Next() % 8;
    for (uint32_t i = 0; i < changes && !input.Empty(); ++i)
    {
        const uint64_t index = input.Next() % tree.GetNodeCount();
        TypeTreeNode& node = tree.NodeAt(index);
        switch (input.Next() % 4)
        {
        case 0: node.byteSize = static_cast<int32_t>(int8_t(input.Next())); break;
        case 1: node.metaFlags ^= kMetaAlignAfter; break;
        case 2: node.isArray ^= 1; break;
        default:
            if (index != 0)
                node.depth = static_cast<uint8_t>(1 + input.Next() % 8);
            break;
        }
    }
}

template<class Kind>
void ReadLinearly(Object& object, CacheReaderBase& reader, uint64_t size, uint32_t options, void (Object::*slot)(Kind&))
{
    Kind transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, size);
    (object.*slot)(transfer);
    transfer.GetCursor().EndRead();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureObjectModelTestEnvironment();
    SetConsoleHook(&SwallowClassReadConsole);
    RegisterBasicTypeConversions();
    CollectStoredClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || StoredClasses().empty())
        return 0;
    const StoredClass& stored = StoredClasses()[data[0] % StoredClasses().size()];
    const uint8_t mode = data[1];
    ClassReadInput input(data + 2, size - 2);

    TypeTree tree = stored.tree;
    if (mode & 1)
        DamageTree(input, tree);
    std::vector<uint8_t> stream = stored.stream;
    if (mode & 2)
    {
        stream.clear();
        while (!input.Empty())
            stream.push_back(input.Next());
    }
    else
    {
        for (size_t i = 0; !input.Empty() && !stream.empty(); ++i)
            stream[(i * 13) % stream.size()] ^= input.Next();
        if (mode & 4)
            stream.resize(stream.size() * (mode >> 4) / 16);
    }
    // File-local references map through the persistent manager, which this level has not.
    const uint32_t options = kTransferFromSerializedFile | ((mode & 8) ? kTransferFileLocalReferences : 0u);

    Object* object = CreateObjectOfClass(stored.classID, 2, kMemDefault, kCreateObjectFromNonMainThread);
    if (object == nullptr)
        return 0;
    MemoryCacheReader reader(stream.data(), stream.size());
    ReadObjectWithMatchingRead(*object, tree.Root(), reader, 0, stream.size(), options);
    ReadLinearly<LinearRead>(*object, reader, stream.size(), options, &Object::RedirectTransferLinearRead);
    ReadLinearly<LinearReadSwapped>(*object, reader, stream.size(), options | kTransferSwapByteOrder,
                                    &Object::RedirectTransferLinearReadSwapped);
    DeleteUnregisteredObject(object);
    return 0;
}
