#include <cstdio>
#include <type_traits>
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

// "SortingLayerEntry": "name" and "uniqueID", the stream aligned after each. An entry whose
// stored data lacks "uniqueID" keeps the default 1.
template<>
struct SerializeTraits<SortingLayerEntry>
{
    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class Kind>
    static void Transfer(SortingLayerEntry& data, Kind& transfer)
    {
        transfer.Transfer(data.name, "name");
        transfer.Align();
        transfer.Transfer(data.uniqueID, "uniqueID");
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 8;
};

namespace
{
constexpr int16_t kTagManagerStoredVersion = 2;
// The tag and layer lists carry this on their own node and pass it to their elements.
constexpr uint32_t kNameListMetaFlags = 0x800;

// Version 1 stored each layer as a field of its own.
void FormatPerLayerFieldName(char (&name)[32], int index)
{
    if (index < kBuiltinLayerCount)
        std::snprintf(name, sizeof(name), "Builtin Layer %d", index);
    else
        std::snprintf(name, sizeof(name), "User Layer %d", index);
}

template<class Kind>
void ReadStoredForm(TagManager& manager, Kind& transfer)
{
    // The reset comes first, so the layer list starts from the built-in names.
    manager.RegisterDefaultTags();

    StoredTagSettings stored;
    stored.layers.clear();
    for (uint32_t index = 0; index < static_cast<uint32_t>(kLayerCount); ++index)
        stored.layers.push_back(manager.LayerToString(index));

    stored.hasTags = TransferListField(transfer, stored.tags, "tags", kNameListMetaFlags);

    LabelledString perLayerNames[kLayerCount];
    bool perLayerFound[kLayerCount] = {};
    bool perLayerFormat = false;
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        perLayerFormat = transfer.IsVersionAtMost(1);
    if (perLayerFormat)
    {
        stored.hasLayers = false;
        for (int index = 0; index < kLayerCount; ++index)
        {
            char name[32];
            FormatPerLayerFieldName(name, index);
            perLayerNames[index] = stored.layers[static_cast<size_t>(index)];
            transfer.Transfer(perLayerNames[index], name);
            if constexpr (std::is_same_v<Kind, MatchingRead>)
                perLayerFound[index] = transfer.DidReadLastField();
        }
    }
    else
    {
        stored.hasLayers = TransferListField(transfer, stored.layers, "layers", kNameListMetaFlags);
    }

    stored.hasSortingLayers = TransferListField(transfer, stored.sortingLayers, "m_SortingLayers", 0);

    manager.ApplyStoredSettings(stored);
    // Stored names of the built-in layers are never taken over.
    for (int index = kBuiltinLayerCount; index < kLayerCount; ++index)
    {
        if (perLayerFound[index])
            manager.RegisterDefaultLayer(index, perLayerNames[index]);
    }
}

template<class Kind>
void WriteStoredForm(const TagManager& manager, Kind& transfer)
{
    StoredTagSettings stored = manager.MakeStoredSettings();
    TransferListField(transfer, stored.tags, "tags", kNameListMetaFlags);
    TransferListField(transfer, stored.layers, "layers", kNameListMetaFlags);
    TransferListField(transfer, stored.sortingLayers, "m_SortingLayers", 0);
}
} // namespace

template<class Kind>
void TagManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTagManagerStoredVersion);
    // The manager holds no object references: a remap pass visits nothing.
    if constexpr (Kind::IsReading())
        ReadStoredForm(*this, transfer);
    else if constexpr (!Kind::IsRemapping())
        WriteStoredForm(*this, transfer);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(TagManager)
