/*
 * Writes linked data as one block of bytes and reads it back. Both directions walk the same fields
 * in the same order, so a change to one needs the matching change in the other. The parsed
 * packages are not written: the parser rebuilds them from the stored assembly bytes. Values out of
 * range are marked on the reader, and the parser's last line turns that into the result.
 */
#include "Platform/ProceduralKit/KitLinkedData.h"
#include "Platform/ProceduralKit/KitByteStream.h"

namespace
{
// Upper limits for the counts and lengths read from stored data, handed to the reader along with
// the smallest size of one entry.
constexpr uint32_t kMaximumLinkedPushes = 4096;
constexpr uint32_t kMaximumLinkedRenames = 1 << 20;
constexpr uint32_t kMaximumLinkedOutputs = 1 << 16;
constexpr uint32_t kMaximumLinkedAssembly = 1u << 30;
}

KitChannelDescription KitIdentityDescription(uint32_t uid)
{
    // For UID 7 the entries are {7, 0, 0, 1} to {7, 3, 0, 1}: each channel reads itself over the
    // range 0 to 1.
    KitChannelDescription description{};
    for (int c = 0; c < 4; ++c)
        description.channels[c] = KitChannelEntry{static_cast<int32_t>(uid), c, 0.0f, 1.0f};
    description.remap = 0;
    return description;
}

uint32_t KitLinkedUID(const KitLinkedPush& push, uint32_t packageUID)
{
    // The list holds only UIDs that changed, so one that is not found kept its own. The first
    // matching pair decides.
    for (const auto& [from, to] : push.renames)
    {
        if (from == packageUID)
            return to;
    }
    return packageUID;
}

std::vector<uint8_t> SerializeKitLinkedData(const KitLinkedData& data)
{
    KitByteWriter out;
    out.U32(kKitLinkedDataMagic);
    out.U32(kKitLinkedDataVersion);
    out.U32(static_cast<uint32_t>(data.pushes.size()));
    for (const KitLinkedPush& push : data.pushes)
    {
        out.U32(static_cast<uint32_t>(push.assembly.size()));
        out.Bytes(push.assembly.data(), push.assembly.size());
        out.U32(static_cast<uint32_t>(push.renames.size()));
        for (const auto& [from, to] : push.renames)
        {
            out.U32(from);
            out.U32(to);
        }
    }
    out.U32(static_cast<uint32_t>(data.frozen.size()));
    for (const KitFrozenInput& frozen : data.frozen)
    {
        out.U32(frozen.uid);
        for (int32_t value : frozen.value)
            out.I32(value);
    }
    out.U32(static_cast<uint32_t>(data.outputs.size()));
    for (const KitLinkedOutput& output : data.outputs)
    {
        out.U32(output.uid);
        out.U32(output.format);
        out.I32(output.mipCount);
        for (const KitChannelEntry& entry : output.description.channels)
        {
            out.I32(entry.sourceUID);
            out.I32(entry.sourceChannel);
            out.F32(entry.low);
            out.F32(entry.high);
        }
        out.I32(output.description.remap);
    }
    return std::move(out.Result());
}

bool ParseKitLinkedData(const void* bytes, size_t size, KitLinkedData& data)
{
    // Cleared first, so nothing from an earlier parse remains. After a false return the contents
    // may be partly filled and must not be used.
    data = KitLinkedData();
    KitByteReader in(bytes, size);
    if (in.U32() != kKitLinkedDataMagic || in.U32() != kKitLinkedDataVersion)
        return false;
    // A push takes at least 8 bytes: its assembly length and its rename count.
    data.pushes.resize(in.Count(kMaximumLinkedPushes, 8));
    for (KitLinkedPush& push : data.pushes)
    {
        const uint32_t length = in.Count(kMaximumLinkedAssembly, 1);
        const uint8_t* assembly = in.Bytes(length);
        // The null test must come first, as the package parser and the copy below both use the
        // pointer.
        if (assembly == nullptr || !ParseKitPackage(assembly, length, push.package))
            return false;
        push.assembly.assign(assembly, assembly + length);
        push.renames.resize(in.Count(kMaximumLinkedRenames, 8));
        for (auto& [from, to] : push.renames)
        {
            from = in.U32();
            to = in.U32();
        }
    }
    // 20 bytes each: the UID and four integers.
    data.frozen.resize(in.Count(kMaximumLinkedRenames, 20));
    for (KitFrozenInput& frozen : data.frozen)
    {
        frozen.uid = in.U32();
        for (int32_t& value : frozen.value)
            value = in.I32();
    }
    // 80 bytes each: 12 for UID, format and mip count, 64 for four channel entries of 16, and 4
    // for the remap flag.
    data.outputs.resize(in.Count(kMaximumLinkedOutputs, 80));
    for (KitLinkedOutput& output : data.outputs)
    {
        output.uid = in.U32();
        output.format = in.U32();
        output.mipCount = in.I32();
        for (KitChannelEntry& entry : output.description.channels)
        {
            entry.sourceUID = in.I32();
            entry.sourceChannel = in.I32();
            entry.low = in.F32();
            entry.high = in.F32();
            // A channel is one of four. Parsing carries on after the mark, and the function still
            // returns false.
            if (entry.sourceChannel < 0 || entry.sourceChannel > 3)
                in.Fail();
        }
        output.description.remap = in.I32();
        // The same formats and mip range that KitLinkerAddOutputVariant accepts; a count of 0 is
        // allowed.
        if ((output.format != kKitFormatRGBA8 && output.format != kKitFormatPVRTC4) || output.mipCount < 0 || output.mipCount > 16)
            in.Fail();
    }
    // Bytes left over after the last output also make the data invalid.
    return in.Ok() && in.AtEnd();
}
