/*
 * Hands out small consecutive integers for property names and finds the name again from the
 * integer. One process-wide table holds both directions: a map from name to ID and a vector of
 * pointers to the map's keys, indexed by ID. Init adds to both together, so they must never be
 * changed separately.
 */
#include "Runtime/Player/Loop/Shaders/FastPropertyName.h"
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
struct PropertyNameTable
{
    std::map<std::string, int32_t, std::less<>> ids;
    std::vector<const std::string*> names; // by ID; the map's keys do not move
};

PropertyNameTable& GetPropertyNameTable()
{
    // Kept for the process: IDs handed out stay valid as long as anything may hold one.
    static PropertyNameTable* table = new PropertyNameTable();
    return *table;
}
} // namespace

void FastPropertyName::Init(const char* name)
{
    ORLEN_ASSERT_MAIN_THREAD();
    PropertyNameTable& table = GetPropertyNameTable();
    // The map's transparent comparison lets a known name be found without building a std::string.
    auto found = table.ids.find(std::string_view(name));
    if (found == table.ids.end())
    {
        // The vector's size before the push is the new ID: the first name gets 0, the second 1.
        found = table.ids.emplace(name, static_cast<int32_t>(table.names.size())).first;
        table.names.push_back(&found->first);
    }
    index = found->second;
}

const char* FastPropertyName::GetName(int32_t index)
{
    const PropertyNameTable& table = GetPropertyNameTable();
    if (index < 0 || static_cast<size_t>(index) >= table.names.size())
        return nullptr;
    return table.names[static_cast<size_t>(index)]->c_str();
}

int32_t PropertyNameToID(const char* utf8NameOrNull)
{
    if (utf8NameOrNull == nullptr)
        return -1;
    FastPropertyName name;
    name.Init(utf8NameOrNull);
    return name.index;
}
