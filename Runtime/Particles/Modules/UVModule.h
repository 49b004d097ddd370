#pragma once
#include <cstdint>
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class ParticleStorage;

// Texture-sheet animation: where in a grid of frames each particle's image is, over its life.
class UVModule : public ParticleSystemModule
{
public:
    enum AnimationType : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    UVModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "UVModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    // Type into range, at least one tile each way, whole cycles of at least 1, the row inside the
    // sheet, the frame curve's scalar in [0, 1].
    void CheckConsistency();
    // sheetPositions[i] for i in [first, end): a position x shows frame floor(x × tiles).
    void Update(const ParticleStorage& particles, float* sheetPositions, uint64_t first, uint64_t end);
    void GetNumTiles(int32_t& outTilesX, int32_t& outTilesY) const
    {
        outTilesX = tilesX;
        outTilesY = tilesY;
    }

    MinMaxCurve frameOverTime;
    static constexpr int32_t kMaxTilesPerSide = 4096;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;  // the row played in single-row mode without randomRow
    float cycles = 1.0f;   // animation runs over the particle's life
    bool randomRow = true;
};
