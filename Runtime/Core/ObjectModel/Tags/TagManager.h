#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// One sorting layer. Unique ID 0 is reserved for "Default", which always exists.
struct SortingLayerEntry
{
    LabelledString name;
    uint32_t uniqueID = 1;
};

inline constexpr int kLayerCount = 32;
inline constexpr int kBuiltinLayerCount = 8;   // layers 0-7 are built in, 8-31 user layers
inline constexpr int kUntaggedTag = 0;
inline constexpr int kFirstUserTag = 20000;
inline constexpr int kLastStoredUserTag = 30000; // user tags beyond are not written
inline constexpr uint32_t kDefaultSortingLayerUniqueID = 0;

// The content of the stored form, as the transfers read and write it. A reader that tolerates
// missing fields clears the has- flags of the fields the data lacks.
struct StoredTagSettings
{
    using StringList = std::vector<LabelledString, StlAllocator<LabelledString, kMemManager>>;

    StringList tags;   // user tag names in ascending number order; empty entries use up no number
    StringList layers; // the 32 layer names in index order; only 8-31 are taken over
    std::vector<SortingLayerEntry, StlAllocator<SortingLayerEntry, kMemManager>> sortingLayers;
    bool hasTags = true;
    bool hasLayers = true;
    bool hasSortingLayers = true;
};

// Names the engine's three small numbering schemes (manager slot 2): tags (a number per game
// object), layers (32 slots used as masks by cameras, renderers and physics) and sorting layers
// (the drawing order of 2D and canvas renderers). Game objects store only the numbers; this holds
// the names, the built-in defaults and the conversions. Main thread only, no locks.
class TagManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager, false)
public:
    using TagNumbersByName = std::map<LabelledString, int, std::less<LabelledString>,
                                      StlAllocator<std::pair<const LabelledString, int>, kMemManager>>;
    using TagNamesByNumber = std::map<int, LabelledString, std::less<int>,
                                      StlAllocator<std::pair<const int, LabelledString>, kMemManager>>;
    using LayerNumbersByName = TagNumbersByName;
    using SortingLayerList = std::vector<SortingLayerEntry, StlAllocator<SortingLayerEntry, kMemManager>>;

    // Created with empty maps and names; Reset (or loading) brings it to the built-in state.
    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;

    // Reset to the built-in tags, layers and the "Default" sorting layer.
    void Reset() override { RegisterDefaultTags(); }
    // The manager has no name of its own.
    void SetName(const char*) override {}
    bool HasInstanceDependentLayout() const override { return true; }

    // The stored form, version 2 (TagManagerTransfer.cpp): "tags", "layers", "m_SortingLayers".
    // Reading goes through ApplyStoredSettings, writing through MakeStoredSettings; the matching
    // read also takes the per-layer fields of version 1.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void RegisterDefaultTags();
    // The first registration of a name and of a number wins; a duplicate is logged.
    void RegisterDefaultTag(int number, const LabelledString& name);
    void RegisterDefaultLayer(int index, const LabelledString& name);
    // Puts a "Default" entry (unique ID 0) first when the list has none.
    void EnsureDefaultSortingLayer();
    // Replaces the sorting layers as loading does: "Default" is ensured and the default index
    // becomes the position of its first entry.
    void SetSortingLayers(const SortingLayerList& layers);

    // Loading: reset, then the stored user tags from 20000 on, the user layers and the sorting
    // layers ("Default" ensured). Stored names of the built-in layers are never taken over.
    void ApplyStoredSettings(const StoredTagSettings& stored);
    // Storing: the tags numbered 20000-30000, all 32 layer names and the sorting layers.
    StoredTagSettings MakeStoredSettings() const;

    // Exact, case-sensitive; -1 when no layer has the name.
    int NameToLayer(const LabelledString& name) const;
    int StringToLayer(const LabelledString& name) const { return NameToLayer(name); }
    // The layer's name (empty when unnamed); outside 0-31 logs "Layer index out of bounds" and
    // gives an empty name.
    const LabelledString& LayerToString(uint32_t index) const;

    // The tag number of a name, -1 when no tag has it; the name of a number, empty when none.
    int StringToTag(const LabelledString& name) const;
    const LabelledString& TagToString(int number) const;

    // The sorting value: position in the list minus the position of "Default"; 0 for ID 0 and for
    // an ID no entry has.
    int GetSortingLayerValueFromUniqueID(int uniqueID) const;
    bool IsSortingLayerUniqueIDValid(int uniqueID) const;

    const TagNamesByNumber& GetTagNamesByNumber() const { return *m_TagNamesByNumber; }
    const SortingLayerList& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

private:
    // Separate heap objects owned by the manager.
    TagNumbersByName* m_TagNumbersByName;
    TagNamesByNumber* m_TagNamesByNumber;
    LayerNumbersByName* m_LayerNumbersByName;
    LabelledString m_LayerNames[kLayerCount];
    SortingLayerList m_SortingLayers;
    int m_DefaultSortingLayerIndex;
};

// The manager of slot 2, or null before the global managers exist.
TagManager* GetTagManagerPtr();
TagManager& GetTagManager();
