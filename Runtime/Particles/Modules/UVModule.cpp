#include "Runtime/Particles/Modules/UVModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Particles/Modules/ClampStored.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStorage.h"

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, int32_t(kWholeSheet), int32_t(kSingleRow));
    // A sheet of more than 4096 tiles a side has tiles below a texel; the product stays in 32 bits.
    tilesX = std::clamp(tilesX, 1, kMaxTilesPerSide);
    tilesY = std::clamp(tilesY, 1, kMaxTilesPerSide);
    // Truncated to a whole number; the clamp keeps the truncation defined for stored garbage.
    const float whole = std::trunc(ClampStored(cycles, 0.0f, 1e9f));
    cycles = whole > 1.0f ? whole : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampStored(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildPolynomials();
}

void UVModule::Update(const ParticleStorage& particles, float* sheetPositions, uint64_t first, uint64_t end)
{
    // The share of one row, 1 / tilesY, as the sheet computes it; products in float, never int.
    const float rowShare = (1.0f / (float(tilesX) * float(tilesY))) * float(tilesX);
    for (uint64_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float value = frameOverTime.Evaluate(particles.age[i] * 0.01f, ParticleRandom01(seed, kParticleRandomSheetFrame));
        const float progress = cycles * value;
        const float phase = progress - std::floor(progress);
        if (animationType == kWholeSheet)
        {
            sheetPositions[i] = phase;
        }
        else if (animationType == kSingleRow)
        {
            const float row = randomRow ? ParticleRandom01(seed, kParticleRandomSheetRow) : rowShare * float(rowIndex);
            const float start = rowShare * std::floor(float(tilesY) * row);
            sheetPositions[i] = (1.0f - phase) * start + phase * (rowShare + start);
        }
    }
}
