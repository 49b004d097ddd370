/*
 * Registers a placeholder class with a registerClass callback and null for the other three, and
 * only when its ID has no registerClass callback yet.
 */
#include "Runtime/Testing/ObjectModel/PlaceholderClasses.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

namespace
{
template<class Placeholder>
void RegisterPlaceholderUnlessTaken()
{
    if (GetClassCallbacks(Placeholder::kClassID).registerClass == nullptr)
        RegisterClassCallbacks(Placeholder::kClassID, &RegisterObjectClass<Placeholder>, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterMissingPlaceholderClasses()
{
    RegisterPlaceholderUnlessTaken<placeholders::AssetBundle>();
}
