/*
 * Reads, writes and remaps the script mapper's shader map and its preload flag. The map travels as
 * a list of id and name entries: it is copied into a list, the list is transferred, and a list
 * that was read or remapped replaces the map. The kind of transfer, known at compile time, decides
 * how the list is wrapped and how it is put back.
 */
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

namespace
{
// One stored entry of the shader map.
struct StoredShaderName
{
    PPtr<Shader> first;
    std::string second;
};
}

template<>
struct SerializeTraits<StoredShaderName> : SerializeTraitsForPair<StoredShaderName, true, 16>
{
};

template<class Kind>
void ScriptMapper::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Both conditions are needed: with the option set and m_PreloadShaders true the map is still
    // transferred. When it is skipped, the map in memory stays as it is.
    const bool skipMap = (transfer.GetOptions() & kSkipShaderMapOption) != 0 && !m_PreloadShaders;
    if (!skipMap)
    {
        std::vector<StoredShaderName> stored;
        for (const auto& [shader, name] : m_Shaders.m_ObjectToName)
            stored.push_back(StoredShaderName{shader, name});
        bool taken = false;
        if constexpr (Kind::IsTreeBuild())
        {
            // The tree build describes the list as a child of an m_Shaders field, the same nesting
            // the matching read below looks for.
            transfer.BeginField("m_Shaders", "NameToObjectMap", &m_Shaders, 0);
            TransferListField(transfer, stored, "m_ObjectToName", 0, "map");
            transfer.EndField();
        }
        else if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            const int32_t result = transfer.BeginField("m_Shaders", "NameToObjectMap", nullptr, 0);
            // A field that is not stored was never opened and must not be closed. Any other result
            // needs EndField, even when it is not positive and the list is not read.
            if (result != kMatchingFieldNotStored)
            {
                if (result > 0)
                    taken = TransferListField(transfer, stored, "m_ObjectToName", 0, "map");
                transfer.EndField();
            }
        }
        else
        {
            taken = TransferListField(transfer, stored, "m_ObjectToName", 0, "map");
        }
        if constexpr (Kind::IsRemapping())
        {
            // Keys of a std::map cannot be changed in place, so the map is refilled from the list
            // with the remapped ids. If two entries end up with the same id, the first name stays.
            m_Shaders.m_ObjectToName.clear();
            for (const StoredShaderName& entry : stored)
                m_Shaders.m_ObjectToName.emplace(entry.first, entry.second);
        }
        else if (taken)
        {
            // Reached only when the list was really read; otherwise the map keeps its present
            // content. Assign also rebuilds the name index.
            std::vector<std::pair<int, std::string>> pairs;
            for (const StoredShaderName& entry : stored)
                pairs.emplace_back(entry.first.GetInstanceID(), entry.second);
            m_Shaders.Assign(pairs);
        }
    }
    // The flag follows the map, and this order is part of the stored layout.
    if constexpr (!Kind::IsRemapping())
        transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ScriptMapper)
