#pragma once
#include <cstdint>
#include <cstring>

// The xorshift128 generator of the particle modules: seeding spreads one word over the four with
// the multiplier 1812433253, so a seed of 0 gives (0, 1, 0x6C078966, 0x714ACB3F), the state of a
// new generator too.
class XorshiftRandom
{
public:
    XorshiftRandom() { SetSeed(0); }
    explicit XorshiftRandom(uint32_t seed) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = kSeedMultiplier * x + 1u;
        z = kSeedMultiplier * y + 1u;
        w = kSeedMultiplier * z + 1u;
    }

    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // [0, 1]: the low 23 bits over 8388607, so the largest output is exactly 1.
    float GetFloat() { return ToFloat(Get()); }
    uint8_t GetByte() { return ToByte(Get()); }
    // [minimum, maximum] by a float draw.
    float GetRange(float minimum, float maximum) { return minimum + (maximum - minimum) * GetFloat(); }

    static float ToFloat(uint32_t output) { return static_cast<float>(output & 0x7FFFFFu) * OneOver8388607(); }
    static uint8_t ToByte(uint32_t output) { return static_cast<uint8_t>((output >> 15) & 0xFFu); }

    uint32_t x, y, z, w;

private:
    static constexpr uint32_t kSeedMultiplier = 1812433253u;
    // The single-precision constant with bits 0x34000001 (not 2^-23).
    static float OneOver8388607()
    {
        const uint32_t bits = 0x34000001u;
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

// The first output of a generator seeded with seed + offset, without running the seeding: a
// particle's pick for one property, the same on every step.
inline uint32_t ParticleRandomOutput(uint32_t seed, uint32_t offset)
{
    const uint32_t x = seed + offset;
    const uint32_t t = x ^ (x << 11);
    // 1812433253^3 and 1812433253^2 + 1812433253 + 1: the seeded fourth word.
    const uint32_t w = 1790253981u * x + 1900727103u;
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

inline float ParticleRandom01(uint32_t seed, uint32_t offset) { return XorshiftRandom::ToFloat(ParticleRandomOutput(seed, offset)); }
inline uint8_t ParticleRandomByte(uint32_t seed, uint32_t offset) { return XorshiftRandom::ToByte(ParticleRandomOutput(seed, offset)); }

// The fixed offsets the modules add to a particle's seed, one per property.
enum ParticleRandomOffset : uint32_t
{
    kParticleRandomColorOverLifetime = 1494990940u,
    kParticleRandomRotationOverLifetime = 1793934638u,
    kParticleRandomSizeOverLifetime = static_cast<uint32_t>(-1926462415),
    kParticleRandomStartSpeed = static_cast<uint32_t>(-1767223837),
    kParticleRandomSheetFrame = 326370691u,
    kParticleRandomSheetRow = static_cast<uint32_t>(-1353703356),
    kParticleRandomSizeBySpeed = static_cast<uint32_t>(-209354897),
    kParticleRandomRotationBySpeed = static_cast<uint32_t>(-557535583),
    kParticleRandomColorBySpeed = 1089181156u,
    kParticleRandomMeshChoice = static_cast<uint32_t>(-1135456673),
};
