/*
 * Moves a material between its live form and each serialized form through one templated Transfer,
 * chosen at compile time by the transfer kind. Live maps are keyed by name IDs, while the stored
 * form holds lists of text pairs, so writing converts IDs to sorted text and reading converts text
 * back to IDs. The Stored structs and their traits describe that stored layout. Identifier
 * remapping skips the conversion and visits just the references in place. The field order in
 * Transfer is the stored order for the linear kinds, so reading and writing have to keep it alike.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Version of the nested property record, set separately from the material's own kStoredVersion.
constexpr int16_t kOrlenPropertySheetVersion = 2;

// A property name as text. The flag is cleared when a matching read finds no stored name, which
// FillFromStoredPairs answers by reusing the name before it.
struct StoredPropertyName
{
    std::string name;
    bool present = true;
};

// Stored twin of OrlenTexEnv, with the same members and defaults; the converters in
// Material::Transfer copy between the two member by member, so a new member has to be added there
// as well.
struct StoredTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
};

struct StoredTexEnvPair
{
    StoredPropertyName first;
    StoredTexEnv second;
};
struct StoredFloatPair
{
    StoredPropertyName first;
    float second = 0.0f;
};
struct StoredColorPair
{
    StoredPropertyName first;
    ColorRGBAf second{0.0f, 0.0f, 0.0f, 0.0f};
};
struct StoredTagPair
{
    std::string first;
    std::string second;
};
}

template<>
struct SerializeTraits<StoredPropertyName>
{
    // The type name that goes with the stored data, which differs from the C++ struct's name.
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class Kind>
    static void Transfer(StoredPropertyName& data, Kind& transfer)
    {
        transfer.Transfer(data.name, "name");
        // A matching read can meet data without this field. The other kinds have no such answer
        // and leave the flag true.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            data.present = transfer.DidReadLastField();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // An empty string still stores its four-byte length.
    static constexpr uint32_t kMinimumStoredSize = 4;
};

template<>
struct SerializeTraits<StoredTexEnv>
{
    static const char* GetTypeString() { return "OrlenTexEnv"; }
    template<class Kind>
    static void Transfer(StoredTexEnv& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Texture, "m_Texture");
        transfer.Transfer(data.m_Scale, "m_Scale");
        transfer.Transfer(data.m_Offset, "m_Offset");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    // 12 bytes of texture reference plus two vectors of 8 bytes each: 12 + 8 + 8 = 28. The pair's
    // minimum below adds the name's 4 bytes and gives 32.
    static constexpr uint32_t kMinimumStoredSize = 28;
};

// The fewest bytes of each stored pair: a stored count is refused when the remaining bytes cannot
// hold that many, before any entry is read.
template<>
struct SerializeTraits<StoredTexEnvPair> : SerializeTraitsForPair<StoredTexEnvPair, true, 32> {};
template<>
struct SerializeTraits<StoredFloatPair> : SerializeTraitsForPair<StoredFloatPair, false, 8> {};
template<>
struct SerializeTraits<StoredColorPair> : SerializeTraitsForPair<StoredColorPair, false, 20> {};
template<>
struct SerializeTraits<StoredTagPair> : SerializeTraitsForPair<StoredTagPair, false, 8> {};

namespace
{
// Compares the text of the names, since the maps themselves are ordered by numeric ID.
bool NameLess(int32_t a, int32_t b) { return std::strcmp(FastPropertyName::GetName(a), FastPropertyName::GetName(b)) < 0; }

// Turns a live map into the list to be stored, sorted by name text. The convert function maps the
// live value to the stored one.
template<class Pair, class Value, class Convert>
std::vector<Pair> StoredPairsInNameOrder(const std::map<int32_t, Value>& map, Convert convert)
{
    // Sorting pointers avoids copying the values; they stay valid because the map is not changed
    // until the pairs are built.
    std::vector<std::pair<int32_t, const Value*>> entries;
    for (const auto& [name, value] : map)
        entries.emplace_back(name, &value);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    std::vector<Pair> pairs;
    for (const auto& [name, value] : entries)
    {
        Pair pair;
        pair.first.name = FastPropertyName::GetName(name);
        pair.second = convert(*value);
        pairs.push_back(pair);
    }
    return pairs;
}

// Read pairs into the map: a repeated name keeps its first value; a pair without a stored name
// takes the previous pair's.
template<class Pair, class Value, class Convert>
void FillFromStoredPairs(std::map<int32_t, Value>& map, const std::vector<Pair>& pairs, Convert convert)
{
    // The stored list replaces the old values instead of merging with them, so callers skip this
    // function when no list was taken.
    map.clear();
    int32_t name = -1;
    for (const Pair& pair : pairs)
    {
        if (pair.first.present)
            name = FastPropertyName::Init(pair.first.name.c_str());
        // emplace does nothing when the key exists. With pairs (A, 1), (A, 2), (B, 3) the map ends
        // as A = 1, B = 3.
        map.emplace(name, convert(pair.second));
    }
}

// A list field inside an open record field, in every kind: answers whether stored data was taken.
template<class Kind, class List>
bool TransferMapField(Kind& transfer, List& list, const char* name)
{
    return TransferListField(transfer, list, name, 0, "map");
}
}

namespace Orlen
{
// Runs the base class first, then the material's fields. Writing may first extend the saved
// properties; reading fills local lists and moves them into the maps only at the end.
template<class Kind>
void Material::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // Remapping changes just object references, so it works on the live members directly and
    // returns before any list is built; a converted copy would lose the new identifiers.
    if constexpr (Kind::IsRemapping())
    {
        transfer.Transfer(m_Shader, "m_Shader");
        for (auto& [name, env] : m_SavedProperties.m_TexEnvs)
            transfer.Transfer(env.m_Texture, "m_Texture");
        return;
    }
    else
    {
        if constexpr (Kind::IsWriting())
        {
            // A clone carries the shader's defaults even when the sheet was never built.
            Shader* shader = m_Shader.Resolve();
            // A built sheet skips this step. It changes m_SavedProperties during a write, and has
            // to come before the pair lists below are made from them, or the defaults would be
            // missing from the output.
            if (m_Properties == nullptr && shader != nullptr && shader->GetParsedShader() != nullptr &&
                shader->GetParsedShader()->defaultProperties != nullptr)
                AddDefaultsToSavedProperties(*shader->GetParsedShader()->defaultProperties);
        }
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
        transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
        transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");

        std::vector<StoredTagPair> tags;
        if constexpr (Kind::IsWriting() || Kind::IsTreeBuild())
        {
            // Going through a map keyed by text gives the tags a stored order that does not depend
            // on their IDs.
            std::map<std::string, std::string> byName;
            for (const auto& [name, value] : m_StringTagMap)
                byName.emplace(ShaderTagIDToString(name), ShaderTagIDToString(value));
            for (const auto& [name, value] : byName)
                tags.push_back(StoredTagPair{name, value});
        }
        TransferMapField(transfer, tags, "stringTagMap");
        if constexpr (Kind::IsReading())
        {
            // The first of two pairs with the same tag name wins here too, as emplace ignores the
            // second.
            std::map<std::string, std::string> byName;
            for (const StoredTagPair& pair : tags)
                byName.emplace(pair.first, pair.second);
            // The old tags go on every read, so an empty list leaves the material without tags.
            m_StringTagMap.clear();
            for (const auto& [name, value] : byName)
                m_StringTagMap[ShaderTagToID(name.c_str())] = ShaderTagToID(value.c_str());
        }

        auto toStoredTexEnv = [](const OrlenTexEnv& env) {
            StoredTexEnv stored;
            stored.m_Texture = env.m_Texture;
            stored.m_Scale = env.m_Scale;
            stored.m_Offset = env.m_Offset;
            return stored;
        };
        auto fromStoredTexEnv = [](const StoredTexEnv& stored) {
            OrlenTexEnv env;
            env.m_Texture = stored.m_Texture;
            env.m_Scale = stored.m_Scale;
            env.m_Offset = stored.m_Offset;
            return env;
        };
        auto same = [](const auto& value) { return value; };
        std::vector<StoredTexEnvPair> texEnvs;
        std::vector<StoredFloatPair> floats;
        std::vector<StoredColorPair> colors;
        // Only writing kinds fill these lists. A tree build describes the layout with empty ones,
        // and a read starts from empty ones.
        if constexpr (Kind::IsWriting())
        {
            texEnvs = StoredPairsInNameOrder<StoredTexEnvPair>(m_SavedProperties.m_TexEnvs, toStoredTexEnv);
            floats = StoredPairsInNameOrder<StoredFloatPair>(m_SavedProperties.m_Floats, same);
            colors = StoredPairsInNameOrder<StoredColorPair>(m_SavedProperties.m_Colors, same);
        }
        bool tookTexEnvs = false;
        bool tookFloats = false;
        bool tookColors = false;
        // Shared by the three branches below, which differ in how they open the enclosing record.
        // The version is set inside the record, so it belongs to the property sheet and not to the
        // material.
        auto transferMaps = [&]() {
            transfer.SetVersion(kOrlenPropertySheetVersion);
            tookTexEnvs = TransferMapField(transfer, texEnvs, "m_TexEnvs");
            tookFloats = TransferMapField(transfer, floats, "m_Floats");
            tookColors = TransferMapField(transfer, colors, "m_Colors");
        };
        if constexpr (Kind::IsTreeBuild())
        {
            transfer.BeginField("m_SavedProperties", "OrlenPropertySheet", &m_SavedProperties, 0);
            transferMaps();
            transfer.EndField();
        }
        else if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            // A stored record has to be closed with EndField even when the result is not positive
            // and its contents are skipped; a record that is not stored was never opened and must
            // not be closed.
            const int32_t result = transfer.BeginField("m_SavedProperties", "OrlenPropertySheet", nullptr, 0);
            if (result != kMatchingFieldNotStored)
            {
                if (result > 0)
                    transferMaps();
                transfer.EndField();
            }
        }
        else
        {
            // The linear kinds open no record here: the three lists follow the preceding fields
            // directly.
            transferMaps();
        }
        if constexpr (Kind::IsReading())
        {
            // Each map is replaced only when its own list was taken, so a material read from data
            // lacking, say, m_Floats keeps the float values it already had.
            if (tookTexEnvs)
                FillFromStoredPairs(m_SavedProperties.m_TexEnvs, texEnvs, fromStoredTexEnv);
            if (tookFloats)
                FillFromStoredPairs(m_SavedProperties.m_Floats, floats, same);
            if (tookColors)
                FillFromStoredPairs(m_SavedProperties.m_Colors, colors, same);
        }
    }
}
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Orlen::Material)

// The procedural material transfers this part first.
template void Orlen::Material::Transfer<LinearWrite>(LinearWrite&);
template void Orlen::Material::Transfer<LinearRead>(LinearRead&);
template void Orlen::Material::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Orlen::Material::Transfer<IdRemap>(IdRemap&);
template void Orlen::Material::Transfer<TreeBuild>(TreeBuild&);
template void Orlen::Material::Transfer<MatchingRead>(MatchingRead&);
