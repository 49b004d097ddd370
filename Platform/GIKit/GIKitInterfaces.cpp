#include "Platform/GIKit/GeoStream.h"
#include "Platform/GIKit/GpuTexture.h"
#include "Platform/GIKit/ThreadGroup.h"

// The interfaces' destructors, defined once here so that their virtual tables live in the kit.
Geo::IGeoStream::~IGeoStream() = default;
Enlighten::IGpuTextureUpdater::~IGpuTextureUpdater() = default;
Enlighten::IGpuTexture::~IGpuTexture() = default;
Enlighten::IGpuTextureAllocator::~IGpuTextureAllocator() = default;
Enlighten::ILimiter::~ILimiter() = default;
Enlighten::ITaskWorker::~ITaskWorker() = default;
Enlighten::IThreadGroup::~IThreadGroup() = default;
