#pragma once
#include "Platform/GIKit/UpdateWorker.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

// The engine's GUIDs as the GI kit's.
inline Geo::GeoGuid ToGeoGuid(const Hash128& guid)
{
    return Geo::GeoGuid{guid.u64[0], guid.u64[1]};
}

// Changes a parameter of the worker's system or probe set with that GUID through the kit's command
// queue: on the worker's own thread, after the commands queued before it; at once when the worker
// runs on the caller's thread. A GUID the worker does not hold changes nothing.
template<class Target, class Parameter>
void IssueSetParameterCommand(Enlighten::BaseWorker& worker, const Hash128& target, void (Target::*setter)(const Parameter&),
                              const Parameter& value)
{
    worker.EnqueueCommand(Enlighten::SetParameterCommand<Target, Parameter>(ToGeoGuid(target), setter, value));
}
