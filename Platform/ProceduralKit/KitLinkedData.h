#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>
#include "Platform/ProceduralKit/KitPackage.h"
#include "Platform/ProceduralKit/SubstanceKit.h"

// What a link produces and a render handle runs: the pushed packages with their UID renames,
// the frozen inputs and the outputs to render.
//
// Stored form (little-endian): "OKLD", version 1; the pushes (package bytes, renames as pairs of
// package UID and linked UID); the frozen inputs (linked UID, four integers); the outputs (UID,
// format, mip count, channel description: four entries and the remap flag).

inline constexpr uint32_t kKitLinkedDataMagic = 0x444C4B4F; // "OKLD"
inline constexpr uint32_t kKitLinkedDataVersion = 1;

struct KitLinkedPush
{
    std::vector<uint8_t> assembly;
    std::vector<std::pair<uint32_t, uint32_t>> renames; // package UID → linked UID
    KitPackage package;                                 // parsed from the assembly, not stored
};

struct KitFrozenInput
{
    uint32_t uid;
    std::array<int32_t, 4> value;
};

struct KitLinkedOutput
{
    uint32_t uid = 0;
    uint32_t format = kKitFormatRGBA8;
    int32_t mipCount = 1;
    KitChannelDescription description{};
};

struct KitLinkedData
{
    std::vector<KitLinkedPush> pushes;
    std::vector<KitFrozenInput> frozen;
    std::vector<KitLinkedOutput> outputs;
};

// The identity description of an output: its own four channels, not remapped.
KitChannelDescription KitIdentityDescription(uint32_t uid);
// The linked UID of a package UID in one push.
uint32_t KitLinkedUID(const KitLinkedPush& push, uint32_t packageUID);

std::vector<uint8_t> SerializeKitLinkedData(const KitLinkedData& data);
// False for bytes that are not whole, valid linked data (each package parsed and checked too).
bool ParseKitLinkedData(const void* bytes, size_t size, KitLinkedData& data);
