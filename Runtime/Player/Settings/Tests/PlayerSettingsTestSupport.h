#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Player/Settings/GfxDeviceFeatures.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// Stands in for the graphics device while it is installed.
class FakeGfxDevice final : public IGfxDeviceFeatures
{
public:
    explicit FakeGfxDevice(bool srgb) : m_SRGB(srgb) { SetIGfxDeviceFeatures(this); }
    ~FakeGfxDevice() override { SetIGfxDeviceFeatures(nullptr); }
    bool HasSRGBReadWrite() override { return m_SRGB; }

private:
    bool m_SRGB;
};

PlayerSettings* NewPlayerSettings();

// A linear stream of the layout the tree describes with a distinct value in every field: each
// integer and float its own number (never 1 or 2), each string its own text, bools alternating
// with the seed (seeds 1 and 2 give complementary bools), two entries per array of references.
// References are null (file ID 0, path ID 0), so the stream reads the same from memory and files.
std::vector<uint8_t> SynthesizeStoredStream(const TypeTree& tree, int seed);
