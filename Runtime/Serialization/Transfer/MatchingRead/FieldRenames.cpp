/*
 * Maps a field's current name, within its class, to the set of names it had before. Registration
 * adds to that set, and the lookup returns a pointer to the stored set, not a copy.
 */
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include <map>
#include <utility>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
struct RenameKey
{
    const char* className;
    const char* fieldName;
};

struct RenameKeyLess
{
    // Compares text rather than addresses, so equal names from different string constants meet in
    // one entry.
    bool operator()(const RenameKey& a, const RenameKey& b) const
    {
        const int byClass = std::strcmp(a.className, b.className);
        return byClass != 0 ? byClass < 0 : std::strcmp(a.fieldName, b.fieldName) < 0;
    }
};

using RenameRegistry = std::map<RenameKey, FormerFieldNames, RenameKeyLess,
                                StlAllocator<std::pair<const RenameKey, FormerFieldNames>, kMemSerialization>>;

StaticObjectHolder<RenameRegistry> s_Renames("FieldRenames", "Serialization", kMemSerialization,
                                             alignof(RenameRegistry), kStaticObjectCreateAtInitialization, 0);
} // namespace

void RegisterFieldRename(const char* className, const char* oldName, const char* newName)
{
    // Class initialisers may run before the start-up list creates the registry.
    RenameRegistry& registry = *s_Renames.Create();
    // Keyed by the new name, since a lookup starts from the name in use now. Several old names of
    // one field gather in the same set, which the first registration creates.
    registry[RenameKey{className, newName}].insert(oldName);
}

const FormerFieldNames* FindFormerFieldNames(const char* className, const char* fieldName)
{
    const RenameRegistry* registry = s_Renames.Get();
    if (registry == nullptr || className == nullptr || fieldName == nullptr)
        return nullptr;
    const auto found = registry->find(RenameKey{className, fieldName});
    return found != registry->end() ? &found->second : nullptr;
}
