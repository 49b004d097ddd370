/*
 * Reads a script object's fields from a type tree and a block of memory. MatchFields opens the
 * root field, hands the object to TransferScriptFields and reports whether the read stayed within
 * the data; MatchFieldsSwapped reverses the byte order first and then calls it.
 */
#include "Runtime/Mono/Core/Tests/ScriptFieldMatchingTestSupport.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

bool ScriptFieldMatchingTest::MatchFields(ScriptingObjectPtr object, const TypeTree& tree, const uint8_t* data, uint64_t size,
                                          uint32_t options, MonoScriptCache* scriptCache)
{
    MemoryCacheReader reader(data, size);
    MatchingRead transfer;
    transfer.Start(tree.Root(), 0, options, kMemDefault);
    transfer.GetCursor().InitRead(reader, 0, size);
    ScriptingClassPtr klass = GetScriptingObjectClass(object);
    // The root's type name is ignored, so data stored under another class name still reads.
    // EndField is called only if BeginField opened a field.
    if (transfer.BeginField("Base", GetScriptingClassName(klass), nullptr, kMatchingIgnoreTypeName) != kMatchingFieldNotStored)
    {
        TransferScriptFields(transfer, object, klass, scriptCache);
        transfer.EndField();
    }
    EXPECT_EQ(transfer.GetOpenFieldCount(), 0u) << "every opened field is closed";
    // Taken before EndRead ends the use of the cursor.
    const bool inside = !transfer.GetCursor().IsOutOfBounds();
    transfer.GetCursor().EndRead();
    return inside;
}

bool ScriptFieldMatchingTest::MatchFieldsSwapped(ScriptingObjectPtr object, const StoredData& stored)
{
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    return MatchFields(object, stored.tree, swapped.data(), swapped.size(), kTransferSwapByteOrder);
}
