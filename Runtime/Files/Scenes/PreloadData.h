#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

// What must be read before a scene: the assets of its shared-assets file, where it is stored
// under local ID 1, and the asset bundles those assets refer to.
class PreloadData : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(PreloadData, NamedObject, false)
public:
    static constexpr int64_t kLocalIDInSharedAssets = 1;

    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Stored: "m_Name", "m_Assets" ("vector" of "PPtr<Object>") and "m_Dependencies" ("vector" of
    // "string").
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    dynamic_array<PPtr<Object>> m_Assets{kMemDynamicArray};
    std::vector<std::string> m_Dependencies;
};

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_PreloadData();
