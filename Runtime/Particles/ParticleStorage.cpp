/*
 * Resizing, copying, swapping and viewing go through one visitor over the arrays in use, so these
 * keep equal lengths and one index means the same particle in each of them. AppendFrom and the two
 * byte counts name the arrays by hand, so an array added to the visitor has to be added there too.
 * The optional arrays have to be switched on before a block is sized or viewed, because the flags
 * and the accumulator count decide its layout.
 */
#include "Runtime/Particles/ParticleStorage.h"
#include <utility>

namespace
{
const Vector3f kDefaultRotationAxis(0.0f, 1.0f, 0.0f);

// source's entries into [at, at + count), or value where the source keeps none.
template<class T>
void AppendOrFill(dynamic_array<T>& target, const dynamic_array<T>& source, uint64_t at, uint64_t count, const T& value)
{
    // An empty source gives value to the whole range, which is how AppendFrom handles an array the
    // source does not use.
    for (uint64_t k = 0; k < count; ++k)
        target[at + k] = k < source.size() ? source[k] : value;
}

// Views count elements of the block at offset, moving offset past them.
template<class T>
void ViewSlice(dynamic_array<T>& array, uint8_t* block, uint64_t& offset, uint64_t count)
{
    T* first = reinterpret_cast<T*>(block + offset);
    array.assign_external(first, first + count);
    offset += count * sizeof(T);
}
} // namespace

// The visit order is the packed order of an external block.
template<class F>
void ParticleStorage::ForEachArrayInUse(F&& visit)
{
    // Collision events are left out, as they are not kept one per particle. An optional array not
    // in use is skipped and can keep an outdated length until it is switched on.
    visit(position);
    visit(velocity);
    visit(animatedVelocity);
    visit(rotation);
    if (m_UsesAngularVelocity)
        visit(angularVelocity);
    visit(size);
    visit(color);
    visit(randomSeed);
    visit(age);
    visit(invStartLifetime);
    if (m_UsesRotationAxes)
        visit(rotationAxis);
    for (int a = 0; a < m_EmitAccumulatorCount; ++a)
        visit(emitAccumulator[a]);
}

void ParticleStorage::Resize(uint64_t count)
{
    // New slots are indeterminate until the caller writes them, for instance through AppendFrom.
    ForEachArrayInUse([count](auto& array) { array.resize_uninitialized(count); });
}

void ParticleStorage::Reserve(uint64_t count)
{
    ForEachArrayInUse([count](auto& array) { array.reserve(count); });
}

void ParticleStorage::Copy(uint64_t i, uint64_t j)
{
    ForEachArrayInUse([i, j](auto& array) { array[i] = array[j]; });
}

void ParticleStorage::Swap(uint64_t i, uint64_t j)
{
    ForEachArrayInUse([i, j](auto& array) { std::swap(array[i], array[j]); });
}

void ParticleStorage::AppendFrom(const ParticleStorage& source, uint64_t at, bool withAxes, bool withAccumulators)
{
    const uint64_t count = source.GetCount();
    AppendOrFill(position, source.position, at, count, Vector3f());
    AppendOrFill(velocity, source.velocity, at, count, Vector3f());
    AppendOrFill(animatedVelocity, source.animatedVelocity, at, count, Vector3f());
    AppendOrFill(rotation, source.rotation, at, count, 0.0f);
    if (m_UsesAngularVelocity)
        AppendOrFill(angularVelocity, source.m_UsesAngularVelocity ? source.angularVelocity : dynamic_array<float>(), at, count, 0.0f);
    AppendOrFill(size, source.size, at, count, 0.0f);
    AppendOrFill(color, source.color, at, count, ColorRGBA32());
    AppendOrFill(randomSeed, source.randomSeed, at, count, 0u);
    AppendOrFill(age, source.age, at, count, 0.0f);
    AppendOrFill(invStartLifetime, source.invStartLifetime, at, count, 0.0f);
    if (withAxes && m_UsesRotationAxes)
        AppendOrFill(rotationAxis, source.m_UsesRotationAxes ? source.rotationAxis : dynamic_array<Vector3f>(), at, count,
                     kDefaultRotationAxis);
    // An accumulator past the source's count may still hold old values, so an empty array stands
    // in for it and the slots get zero. Without their flags, the axis and accumulator slots are
    // not written here at all.
    if (withAccumulators)
        for (int a = 0; a < m_EmitAccumulatorCount; ++a)
            AppendOrFill(emitAccumulator[a], a < source.m_EmitAccumulatorCount ? source.emitAccumulator[a] : dynamic_array<float>(),
                         at, count, 0.0f);
}

void ParticleStorage::EnableRotationAxes()
{
    if (m_UsesRotationAxes)
        return;
    m_UsesRotationAxes = true;
    // Cleared first so that the fill covers every living particle and not just the slots beyond a
    // leftover length.
    rotationAxis.clear();
    rotationAxis.resize_initialized(GetCount(), kDefaultRotationAxis);
}

void ParticleStorage::EnableAngularVelocity()
{
    if (m_UsesAngularVelocity)
        return;
    m_UsesAngularVelocity = true;
    angularVelocity.clear();
    angularVelocity.resize_initialized(GetCount(), 0.0f);
}

void ParticleStorage::SetEmitAccumulatorCount(int count)
{
    count = count < 0 ? 0 : count > kMaxEmitAccumulators ? kMaxEmitAccumulators : count;
    // Only accumulators that were off are zeroed: going from 1 to 2 keeps the first one's running
    // values, while going from 2 to 1 and back restarts the second at zero.
    for (int a = m_EmitAccumulatorCount; a < count; ++a)
    {
        emitAccumulator[a].clear();
        emitAccumulator[a].resize_initialized(GetCount(), 0.0f);
    }
    m_EmitAccumulatorCount = count;
}

void ParticleStorage::SetUsesCollisionEvents(bool on)
{
    m_UsesCollisionEvents = on;
    if (!on)
        for (dynamic_array<ParticleCollisionEvent>& events : m_CollisionEvents)
            events.clear_dealloc();
}

uint32_t ParticleStorage::GetBytesPerParticle() const
{
    // Three vectors take 36 bytes and the six four-byte arrays, color and seed among them, take
    // 24, which makes 60. Angular velocity adds 4, the axes 12 and two accumulators 8, giving the
    // 84 of GetMaxBytesPerParticle.
    return 3 * sizeof(Vector3f) + 6 * sizeof(float) + (m_UsesAngularVelocity ? sizeof(float) : 0) +
           (m_UsesRotationAxes ? sizeof(Vector3f) : 0) + m_EmitAccumulatorCount * sizeof(float);
}

namespace
{
template<class T>
uint64_t OwnedBytes(const dynamic_array<T>& array)
{
    return array.owns_data() ? uint64_t(array.capacity()) * sizeof(T) : 0;
}
} // namespace

uint64_t ParticleStorage::GetReservedBytes() const
{
    // Goes through the arrays whether in use or not, because an accumulator that was switched off
    // keeps its allocation.
    uint64_t bytes = OwnedBytes(position) + OwnedBytes(velocity) + OwnedBytes(animatedVelocity) + OwnedBytes(rotationAxis) +
                     OwnedBytes(rotation) + OwnedBytes(angularVelocity) + OwnedBytes(size) + OwnedBytes(color) + OwnedBytes(randomSeed) +
                     OwnedBytes(age) + OwnedBytes(invStartLifetime);
    for (const dynamic_array<float>& accumulator : emitAccumulator)
        bytes += OwnedBytes(accumulator);
    for (const dynamic_array<ParticleCollisionEvent>& events : m_CollisionEvents)
        bytes += OwnedBytes(events);
    return bytes;
}

void ParticleStorage::ViewExternal(void* block, uint64_t count)
{
    uint8_t* bytes = static_cast<uint8_t*>(block);
    uint64_t offset = 0;
    // For 10 particles without optional arrays, position starts at byte 0, velocity at 120,
    // animatedVelocity at 240 and rotation at 360, and the last array ends at 600.
    ForEachArrayInUse([bytes, &offset, count](auto& array) { ViewSlice(array, bytes, offset, count); });
}
