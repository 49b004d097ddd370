#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

// Stored data for the matching read is made on the native side: a mirror struct with the names
// and stored types a script class had (or has) is described by TreeBuild and written by
// LinearWrite, so the tests need nothing of the script kinds beyond the read itself.
class ScriptFieldMatchingTest : public ScriptFieldTest
{
protected:
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }

    // Reads the stored object into the script object inside the root "Base"; returns whether the
    // read stayed inside the data.
    static bool MatchFields(ScriptingObjectPtr object, const TypeTree& tree, const uint8_t* data, uint64_t size,
                            uint32_t options = 0, MonoScriptCache* scriptCache = nullptr);
    static bool MatchFields(ScriptingObjectPtr object, const StoredData& stored, uint32_t options = 0,
                            MonoScriptCache* scriptCache = nullptr)
    {
        return MatchFields(object, stored.tree, stored.bytes.data(), stored.bytes.size(), options, scriptCache);
    }
    // The same data in the other byte order, read with the swap option.
    static bool MatchFieldsSwapped(ScriptingObjectPtr object, const StoredData& stored);
};

// A stored "vector" of records that own memory (nested classes with strings), which the engine's
// plain arrays cannot hold.
template<class T>
struct MirrorVector
{
    std::vector<T> elements;

    static const char* GetTypeString() { return "vector"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        if constexpr (Kind::IsTreeBuild())
        {
            int32_t count = 0;
            transfer.BeginArrayField("Array", "Array", &count, 0);
            T element{};
            transfer.Transfer(element, "data");
            transfer.EndArrayField();
        }
        else
        {
            int32_t count = static_cast<int32_t>(elements.size());
            transfer.WriteValue(count);
            for (T& element : elements)
                SerializeTraits<T>::Transfer(element, transfer);
        }
    }
};
