/*
 * Converts between the live tables and their stored form. Applying starts from a reset, so lists
 * the data lacks leave the built-in state in place.
 */
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"

void TagManager::ApplyStoredSettings(const StoredTagSettings& stored)
{
    RegisterDefaultTags();

    if (stored.hasTags)
    {
        int nextNumber = kFirstUserTag;
        for (const LabelledString& name : stored.tags)
        {
            // Stored names A, empty, B give A 20000 and B 20001.
            if (!name.empty())
                RegisterDefaultTag(nextNumber++, name);
        }
    }

    if (stored.hasLayers)
    {
        // A shorter list than the writer produces reads its missing names as empty.
        for (int index = kBuiltinLayerCount; index < kLayerCount; ++index)
        {
            const size_t position = static_cast<size_t>(index);
            RegisterDefaultLayer(index, position < stored.layers.size() ? stored.layers[position] : LabelledString());
        }
    }

    // After the reset this holds just the default layer, the fallback when none were stored.
    SortingLayerList sortingLayers = m_SortingLayers;
    if (stored.hasSortingLayers)
        sortingLayers.assign(stored.sortingLayers.begin(), stored.sortingLayers.end());
    SetSortingLayers(sortingLayers);
}

StoredTagSettings TagManager::MakeStoredSettings() const
{
    StoredTagSettings stored;
    // The map is ordered by number, so this starts past the built-in tags. Gaps are not stored:
    // 20000 and 20002 come back as 20000 and 20001.
    for (auto entry = m_TagNamesByNumber->lower_bound(kFirstUserTag);
         entry != m_TagNamesByNumber->end() && entry->first <= kLastStoredUserTag; ++entry)
        stored.tags.push_back(entry->second);
    stored.layers.assign(std::begin(m_LayerNames), std::end(m_LayerNames));
    stored.sortingLayers.assign(m_SortingLayers.begin(), m_SortingLayers.end());
    return stored;
}
