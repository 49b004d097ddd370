/*
 * Keeps the names behind tag, layer and sorting layer numbers and converts between the two.
 * RegisterDefaultTags empties the tables and fills in the built-in entries; later registrations
 * add to them without replacing an entry. Tags use a map for each direction, layers a map by name
 * and an array by index. Sorting layers are an ordered list with the position of the default entry
 * cached, so a new list must go in through SetSortingLayers.
 */
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
struct BuiltinName
{
    int number;
    const char* name;
};

// In registration order. Tag 4 and layers 3, 6 and 7 are built in but unnamed.
const BuiltinName kBuiltinTags[] = {
    {0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"}, {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};
const BuiltinName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
const char* const kDefaultSortingLayerName = "Default";

const LabelledString& SharedEmptyName()
{
    static const LabelledString empty;
    return empty;
}

void LogAlreadyRegistered(const char* prefix, const LabelledString& name, int instanceID)
{
    const std::string message = std::string(prefix) + std::string(name.data(), name.size()) + " already registered";
    ORLEN_LOG_ENTRY(message.c_str(), kLogModeLog, instanceID);
}
} // namespace

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_TagNumbersByName(ORLEN_NEW(TagNumbersByName, kMemManager)()),
      m_TagNamesByNumber(ORLEN_NEW(TagNamesByNumber, kMemManager)()),
      m_LayerNumbersByName(ORLEN_NEW(LayerNumbersByName, kMemManager)()),
      m_DefaultSortingLayerIndex(0)
{
}

TagManager::~TagManager()
{
    ORLEN_DELETE(m_TagNumbersByName, kMemManager);
    ORLEN_DELETE(m_TagNamesByNumber, kMemManager);
    ORLEN_DELETE(m_LayerNumbersByName, kMemManager);
}

void TagManager::RegisterDefaultTags()
{
    // Registration keeps the first entry, so leftovers from an earlier load would win over the
    // built-in names if they were not cleared first.
    m_TagNumbersByName->clear();
    m_TagNamesByNumber->clear();
    m_LayerNumbersByName->clear();
    for (LabelledString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    SortingLayerEntry defaultLayer;
    defaultLayer.name = kDefaultSortingLayerName;
    // Must be set, as a new entry starts with ID 1.
    defaultLayer.uniqueID = kDefaultSortingLayerUniqueID;
    m_SortingLayers.push_back(std::move(defaultLayer));
    m_DefaultSortingLayerIndex = 0;

    for (const BuiltinName& tag : kBuiltinTags)
        RegisterDefaultTag(tag.number, LabelledString(tag.name));
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterDefaultLayer(layer.number, LabelledString(layer.name));
}

// The two maps are filled independently. A stored user tag called Player at 20000 leaves the name
// mapped to 6 and logs a duplicate, yet 20000 still maps to Player.
void TagManager::RegisterDefaultTag(int number, const LabelledString& name)
{
    if (!m_TagNumbersByName->emplace(name, number).second && !name.empty())
        LogAlreadyRegistered("Default GameObject Tag: ", name, GetInstanceID());
    if (!m_TagNamesByNumber->emplace(number, name).second)
        LogAlreadyRegistered("Default GameObject Tag for name: ", name, GetInstanceID());
}

void TagManager::RegisterDefaultLayer(int index, const LabelledString& name)
{
    // Loading registers an empty name for each unnamed user layer in the stored list; those
    // repeats are expected and not logged.
    if (!m_LayerNumbersByName->emplace(name, index).second && !name.empty())
        LogAlreadyRegistered("Default GameObject BitMask: ", name, GetInstanceID());
    if (index < 0 || index >= kLayerCount)
        return;
    if (!m_LayerNames[index].empty())
        LogAlreadyRegistered("Default GameObject BitMask for name: ", name, GetInstanceID());
    else
        m_LayerNames[index] = name;
}

// Inserting at the front moves the other entries back by one. When an entry is found the cached
// index is left as it is, which is why SetSortingLayers searches for the position afterwards.
void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == kDefaultSortingLayerUniqueID)
            return;
    }
    SortingLayerEntry defaultLayer;
    defaultLayer.name = kDefaultSortingLayerName;
    defaultLayer.uniqueID = kDefaultSortingLayerUniqueID;
    m_SortingLayers.insert(m_SortingLayers.begin(), std::move(defaultLayer));
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::SetSortingLayers(const SortingLayerList& layers)
{
    m_SortingLayers = layers;
    EnsureDefaultSortingLayer();
    for (size_t position = 0; position < m_SortingLayers.size(); ++position)
    {
        if (m_SortingLayers[position].uniqueID == kDefaultSortingLayerUniqueID)
        {
            m_DefaultSortingLayerIndex = static_cast<int>(position);
            break;
        }
    }
}

int TagManager::NameToLayer(const LabelledString& name) const
{
    const auto found = m_LayerNumbersByName->find(name);
    return found != m_LayerNumbersByName->end() ? found->second : -1;
}

// Takes the index unsigned, so a negative int passed in becomes a huge value and fails the same
// single check.
const LabelledString& TagManager::LayerToString(uint32_t index) const
{
    if (index >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return SharedEmptyName();
    }
    return m_LayerNames[index];
}

int TagManager::StringToTag(const LabelledString& name) const
{
    const auto found = m_TagNumbersByName->find(name);
    return found != m_TagNumbersByName->end() ? found->second : -1;
}

// A found name is returned by reference into the map, so it must not be kept across
// RegisterDefaultTags, which clears the map.
const LabelledString& TagManager::TagToString(int number) const
{
    const auto found = m_TagNamesByNumber->find(number);
    return found != m_TagNamesByNumber->end() ? found->second : SharedEmptyName();
}

int TagManager::GetSortingLayerValueFromUniqueID(int uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t position = 0; position < m_SortingLayers.size(); ++position)
    {
        // In a list of Back, Default, Front the cached index is 1, giving -1, 0 and 1. The cast
        // lets an ID above the int range match when passed as a negative number.
        if (m_SortingLayers[position].uniqueID == static_cast<uint32_t>(uniqueID))
            return static_cast<int>(position) - m_DefaultSortingLayerIndex;
    }
    // Same value as the default layer; IsSortingLayerUniqueIDValid tells an unknown ID apart.
    return 0;
}

bool TagManager::IsSortingLayerUniqueIDValid(int uniqueID) const
{
    if (uniqueID == 0)
        return true;
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == static_cast<uint32_t>(uniqueID))
            return true;
    }
    return false;
}

TagManager* GetTagManagerPtr()
{
    return ObjectCast<TagManager>(GetManagerFromSlot(kTagManagerSlot));
}

// Call only once the manager exists; code that may run earlier uses GetTagManagerPtr and tests for
// null.
TagManager& GetTagManager()
{
    return *GetTagManagerPtr();
}

void RegisterClassCallbacks_TagManager()
{
    RegisterClassCallbacks(TagManager::kClassID, &RegisterObjectClass<TagManager>, nullptr, nullptr, nullptr);
}
