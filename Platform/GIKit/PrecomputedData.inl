#include <new>
#include "Platform/GIKit/GeoMemory.h"

namespace Enlighten
{
template<class Object>
Object* NewPrecomputedObject()
{
    void* memory = Geo::AlignedMalloc(sizeof(Object), 16);
    return memory != nullptr ? new (memory) Object() : nullptr;
}

template<class Object>
void ReleasePrecomputedObject(Object* object)
{
    if (object == nullptr)
        return;
    for (DataBlock& block : object->blocks)
        Geo::AlignedFree(block.data);
    object->~Object();
    Geo::AlignedFree(object);
}

inline void ReleaseVisibilityData(PrecomputedVisibilityData* data)
{
    if (data == nullptr)
        return;
    Geo::AlignedFree(data->data);
    data->~PrecomputedVisibilityData();
    Geo::AlignedFree(data);
}
} // namespace Enlighten
