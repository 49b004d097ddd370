/*
 * Tells the transfer system how mesh records are laid out in stored data, with one Transfer
 * template per record that serves reading, writing and type description alike. Where the kinds
 * differ, the template branches at compile time on Kind, and only MatchingRead handles older
 * versions or missing fields. Field order and alignment are part of the format, so a change to
 * either changes what is stored. The vertex-data block is the involved case: its layout is rebuilt
 * from the stored channels before its bytes are taken, and problems are noted in a report that the
 * mesh acts on once its read is finished.
 */
#pragma once
// The stored forms of the records inside a mesh: submeshes, bone influences, blend shapes, the
// packed vectors of a compressed mesh and the vertex-data block. Included only by the files that
// define stored forms (the mesh's and the tests' of these records).
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/CompressedMesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"

// Version 1 held isTriStrip where version 2 holds topology; SerializeTraits<SubMesh> converts
// between them.
inline constexpr int16_t kSubMeshStoredVersion = 2;

// Whether a reading kind reads the other byte order.
template<class Kind>
bool IsByteSwappedRead(Kind& transfer)
{
    // MatchingRead learns its byte order per object, so the instance is asked; the other reading
    // kinds answer through a static member. Callers need this for raw byte blocks, whose elements
    // the transfer does not know and so cannot swap.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        return transfer.IsByteSwapped();
    else if constexpr (Kind::IsReading())
        return Kind::IsSwapped();
    else
        return false;
}

// The 44 bytes are five 4-byte numbers and a 24-byte bounding box.
template<>
struct SerializeTraits<SubMesh> : SerializeTraitsForPlainRecord<SubMesh, 44>
{
    static constexpr bool kIsRawCopyable = false;
    static const char* GetTypeString() { return "SubMesh"; }
    template<class Kind>
    static void Transfer(SubMesh& data, Kind& transfer)
    {
        transfer.SetVersion(kSubMeshStoredVersion);
        transfer.Transfer(data.firstByte, "firstByte");
        transfer.Transfer(data.indexCount, "indexCount");
        transfer.Transfer(data.topology, "topology");
        transfer.Transfer(data.firstVertex, "firstVertex");
        transfer.Transfer(data.vertexCount, "vertexCount");
        transfer.Transfer(data.localAABB, "localAABB");
        // Must follow the topology transfer above, since for version 1 it replaces whatever
        // topology holds by then. An isTriStrip of 1 gives a triangle strip, 0 gives a triangle
        // list.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            // Older submeshes say only whether they are a strip; without the field, triangles.
            if (transfer.IsVersion(1))
            {
                uint32_t isTriStrip = 0;
                transfer.Transfer(isTriStrip, "isTriStrip");
                data.topology = isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles;
            }
        }
    }
};

// Four 4-byte weights followed by four 4-byte bone indices make the 32 bytes. The bracketed field
// names are part of the stored form, so they cannot be tidied without losing the match with
// existing data.
template<>
struct SerializeTraits<BoneInfluence> : SerializeTraitsForPlainRecord<BoneInfluence, 32>
{
    static const char* GetTypeString() { return "BoneInfluence"; }
    template<class Kind>
    static void Transfer(BoneInfluence& data, Kind& transfer)
    {
        transfer.Transfer(data.weight[0], "weight[0]");
        transfer.Transfer(data.weight[1], "weight[1]");
        transfer.Transfer(data.weight[2], "weight[2]");
        transfer.Transfer(data.weight[3], "weight[3]");
        transfer.Transfer(data.boneIndex[0], "boneIndex[0]");
        transfer.Transfer(data.boneIndex[1], "boneIndex[1]");
        transfer.Transfer(data.boneIndex[2], "boneIndex[2]");
        transfer.Transfer(data.boneIndex[3], "boneIndex[3]");
    }
};

// Three vectors of 12 bytes and a 4-byte index make the 40 bytes, with no padding between them.
template<>
struct SerializeTraits<BlendShapeVertex> : SerializeTraitsForPlainRecord<BlendShapeVertex, 40>
{
    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class Kind>
    static void Transfer(BlendShapeVertex& data, Kind& transfer)
    {
        transfer.TransferWithOwnFlags(data.vertex, "vertex", 0, kMetaCompactRecord);
        transfer.TransferWithOwnFlags(data.normal, "normal", 0, kMetaCompactRecord);
        transfer.TransferWithOwnFlags(data.tangent, "tangent", 0, kMetaCompactRecord);
        transfer.Transfer(data.index, "index");
    }
};

template<>
struct SerializeTraits<MeshBlendShape> : SerializeTraitsForPlainRecord<MeshBlendShape, 12>
{
    // The two bytes after the booleans are padding: written as zeros, never copied raw.
    static constexpr bool kIsRawCopyable = false;
    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class Kind>
    static void Transfer(MeshBlendShape& data, Kind& transfer)
    {
        transfer.Transfer(data.firstVertex, "firstVertex");
        transfer.Transfer(data.vertexCount, "vertexCount");
        transfer.Transfer(data.hasNormals, "hasNormals");
        transfer.Transfer(data.hasTangents, "hasTangents");
        // The two numbers and two booleans take 10 bytes; aligning brings the record to the 12
        // declared above.
        transfer.Align();
    }
};

template<>
struct SerializeTraits<MeshBlendShapeChannel>
{
    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class Kind>
    static void Transfer(MeshBlendShapeChannel& data, Kind& transfer)
    {
        // The name travels as a std::string and is copied back after a read. A write needs it
        // filled beforehand; the type-tolerant read also starts from the current name, so that a
        // field absent from the data leaves the name as it was. Other reads overwrite it in any
        // case.
        std::string name;
        if constexpr (!Kind::IsReading() || std::is_same_v<Kind, MatchingRead>)
            name = data.name.c_str();
        transfer.Transfer(name, "name");
        if constexpr (Kind::IsReading())
            data.name.Assign(name.c_str(), kMemString);
        transfer.Transfer(data.nameHash, "nameHash");
        transfer.Transfer(data.frameIndex, "frameIndex");
        transfer.Transfer(data.frameCount, "frameCount");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // The length of an empty name and three 4-byte numbers: 4 + 12 = 16.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

template<>
struct SerializeTraits<BlendShapeData>
{
    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class Kind>
    static void Transfer(BlendShapeData& data, Kind& transfer)
    {
        transfer.Transfer(data.vertices, "vertices");
        transfer.Transfer(data.shapes, "shapes");
        TransferListField(transfer, data.channels, "channels", 0);
        transfer.Transfer(data.fullWeights, "fullWeights");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Four empty arrays, each stored as a 4-byte count.
    static constexpr uint32_t kMinimumStoredSize = 16;
};

// Stored under the same type name as PackedIntVector, but with m_Range and m_Start in addition.
// The two forms are told apart by their fields, not by the name, and cannot be swapped for one
// another.
template<>
struct SerializeTraits<PackedFloatVector>
{
    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class Kind>
    static void Transfer(PackedFloatVector& data, Kind& transfer)
    {
        transfer.Transfer(data.m_NumItems, "m_NumItems");
        transfer.Transfer(data.m_Range, "m_Range");
        transfer.Transfer(data.m_Start, "m_Start");
        transfer.Transfer(data.m_Data, "m_Data");
        transfer.Transfer(data.m_BitSize, "m_BitSize");
        // Pads after m_BitSize so the next field starts on a 4-byte boundary; the writer and the
        // reader must both do it or all that follows shifts.
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Three 4-byte numbers, the 4-byte count of an empty m_Data and m_BitSize padded to 4 bytes:
    // 12 + 4 + 4 = 20.
    static constexpr uint32_t kMinimumStoredSize = 20;
};

template<>
struct SerializeTraits<PackedIntVector>
{
    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class Kind>
    static void Transfer(PackedIntVector& data, Kind& transfer)
    {
        transfer.Transfer(data.m_NumItems, "m_NumItems");
        transfer.Transfer(data.m_Data, "m_Data");
        transfer.Transfer(data.m_BitSize, "m_BitSize");
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // As for the float form but without range and start: 4 + 4 + 4 = 12.
    static constexpr uint32_t kMinimumStoredSize = 12;
};

template<>
struct SerializeTraits<CompressedMesh>
{
    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class Kind>
    static void Transfer(CompressedMesh& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Vertices, "m_Vertices");
        transfer.Transfer(data.m_UV, "m_UV");
        transfer.Transfer(data.m_Normals, "m_Normals");
        transfer.Transfer(data.m_Tangents, "m_Tangents");
        transfer.Transfer(data.m_Weights, "m_Weights");
        transfer.Transfer(data.m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(data.m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(data.m_FloatColors, "m_FloatColors");
        transfer.Transfer(data.m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(data.m_Triangles, "m_Triangles");
        transfer.Transfer(data.m_UVInfo, "m_UVInfo");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 8 * 12 + 4;
};

// Four one-byte fields, so byte order does not matter here. The values are taken as they come;
// RebuildLayout checks their ranges before using them as indices.
template<>
struct SerializeTraits<ChannelInfo> : SerializeTraitsForPlainRecord<ChannelInfo, 4>
{
    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class Kind>
    static void Transfer(ChannelInfo& data, Kind& transfer)
    {
        transfer.Transfer(data.stream, "stream", kMetaHideInInspector);
        transfer.Transfer(data.offset, "offset", kMetaHideInInspector);
        transfer.Transfer(data.format, "format", kMetaHideInInspector);
        transfer.Transfer(data.dimension, "dimension", kMetaHideInInspector);
    }
};

// What a read of a vertex-data block found that the mesh's checks refuse.
struct VertexDataReadReport
{
    // A channel record with a stream, format or dimension past its table.
    bool invalidChannel = false;
    // Stored bytes present but fewer than the rebuilt layout needs.
    bool shortData = false;
};

// The vertex-data block as one field: the block and where the read reports to.
struct VertexDataField
{
    // Borrowed, not owned. Transfer dereferences it at once for reading and writing alike, so it
    // must not be null.
    VertexData* data;
    // Borrowed as well, and used only by reads. Its flags are raised but never lowered, so each
    // read needs a fresh report.
    VertexDataReadReport* report;
};

// The stored channel records turned into the eight of the running layout (0, 6 or 8 records).
// Answers false for any other count, after logging it.
inline bool ConvertStoredChannelRecords(const dynamic_array<ChannelInfo>& stored, uint32_t& channelMask,
                                        ChannelInfo channels[kShaderChannelCount])
{
    switch (stored.size())
    {
        case 8:
            std::memcpy(channels, stored.data(), sizeof(ChannelInfo) * kShaderChannelCount);
            return true;
        // Records 0 to 4 keep their places and record 5, the tangent, moves to the tangent's
        // present slot, bit 7. Slots 5 and 6 stay empty, as this layout had nothing for them.
        case 6:
            std::fill(channels, channels + kShaderChannelCount, ChannelInfo());
            std::memcpy(channels, stored.data(), sizeof(ChannelInfo) * 5);
            channels[kShaderChannelTangent] = stored[5];
            // The running layout describes a packed color with four components, and
            // ExtractColors32 and ReadOlderGeometry ask for it that way.
            if (channels[kShaderChannelColor].format == kChannelFormatColor)
                channels[kShaderChannelColor].dimension = 4;
            return true;
        // A mask of 0x3F becomes 0x1F | 0x80 = 0x9F. The channels are left empty on purpose: with
        // none present, RebuildLayout falls back to the mask and the default formats.
        case 0:
            // The oldest layout had the tangent at bit 5.
            channelMask = (channelMask & 0x1Fu) | ((channelMask & 0x20u) != 0 ? 0x80u : 0u);
            std::fill(channels, channels + kShaderChannelCount, ChannelInfo());
            return true;
        default:
            ErrorString("Unknown shader channel count");
            channelMask = 0;
            return false;
    }
}

// The stored order is channel mask, vertex count, channel records, byte count, bytes. Offsets are
// not stored, so a read has to rebuild the layout before it can judge whether the bytes suffice.
template<>
struct SerializeTraits<VertexDataField>
{
    static const char* GetTypeString() { return "VertexData"; }

    template<class Kind>
    static void Transfer(VertexDataField& field, Kind& transfer)
    {
        VertexData& vertices = *field.data;
        uint32_t channelMask = vertices.GetChannelMask();
        uint32_t vertexCount = vertices.GetVertexCount();
        transfer.Transfer(channelMask, "m_CurrentChannels", kMetaHideInInspector);
        transfer.Transfer(vertexCount, "m_VertexCount", kMetaHideInInspector);
        dynamic_array<ChannelInfo> stored(kMemTempAlloc);
        // A read starts from an empty list, and the number of records it ends up with decides
        // which older layout the data is converted from.
        if constexpr (!Kind::IsReading())
            stored.assign(vertices.GetChannels(), vertices.GetChannels() + kShaderChannelCount);
        transfer.Transfer(stored, "m_Channels", kMetaHideInInspector);

        // Describing the type needs only the field's name and flags, so a dummy size stands in and
        // no vertex bytes are touched.
        if constexpr (Kind::IsTreeBuild())
        {
            uint32_t size = 0;
            transfer.TransferTypelessData(&size, "m_DataSize", kMetaHideInInspector);
        }
        else if constexpr (Kind::IsWriting())
        {
            // A block whose CPU copy was released still has a layout; writing size 0 keeps the
            // stored form consistent with the null pointer passed next.
            const uint32_t size = vertices.GetDataPtr() != nullptr ? vertices.GetDataSize() : 0;
            transfer.WriteTypelessDataSize(size, "m_DataSize");
            transfer.WriteTypelessData(size, vertices.GetDataPtr());
        }
        else
        {
            // Measured before RebuildLayout changes the block, because KeepHeldData needs to know
            // how many bytes were there under the former layout.
            const uint32_t heldSize = vertices.GetDataPtr() != nullptr ? vertices.GetDataSize() : 0;
            RebuildLayout(vertices, stored, channelMask, vertexCount, *field.report);
            const uint64_t layoutSize = vertices.ComputeLayoutSize();
            uint32_t size = 0;
            bool dataStored = true;
            if constexpr (std::is_same_v<Kind, MatchingRead>)
            {
                transfer.ReadTypelessDataSize(size, "m_DataSize");
                // Has to be asked right after the size is read, as the answer concerns the latest
                // field only.
                dataStored = transfer.DidReadLastField();
            }
            else
            {
                transfer.ReadTypelessDataSize(size);
                // Checks the size against the cursor before any memory is allocated for it. A
                // refused size becomes 0 and takes the path without CPU data below.
                if (!transfer.GetCursor().AcceptStoredCount(static_cast<int32_t>(size), 1))
                    size = 0;
            }
            if (!dataStored)
            {
                // The type-tolerant read keeps the block it has, as far as the layout fits in it.
                vertices.KeepHeldData(heldSize);
                return;
            }
            if (size == 0)
            {
                // No bytes: a block without CPU data (nothing can be read through it).
                vertices.FreeData();
                // The write makes its typeless call even for zero bytes, so the read makes the
                // matching one before leaving.
                transfer.ReadTypelessData(0, nullptr);
                return;
            }
            // Sized by the stored count, not by the layout, so the read fills the block exactly.
            uint8_t* block = vertices.ReplaceData(size);
            transfer.ReadTypelessData(size, block);
            // With a layout of 3200 bytes, 3000 stored bytes raise the flag, while 3300 pass and
            // the surplus is unused. Mesh::Transfer turns the flag into a fault that empties the
            // mesh.
            if (size < layoutSize)
                field.report->shortData = true;
        }
    }

    // Offsets and strides are never taken from the data: they follow from the channels.
    static void RebuildLayout(VertexData& vertices, const dynamic_array<ChannelInfo>& stored, uint32_t channelMask, uint32_t vertexCount,
                              VertexDataReadReport& report)
    {
        ChannelInfo channels[kShaderChannelCount];
        std::memcpy(channels, vertices.GetChannels(), sizeof(channels));
        ConvertStoredChannelRecords(stored, channelMask, channels);
        uint32_t present = 0;
        uint32_t masks[kMaxVertexStreams] = {};
        ChannelFormat formats[kShaderChannelCount];
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            formats[c] = ChannelFormat{channels[c].format, channels[c].dimension};
            // Dimension 0 marks an absent channel. It is skipped before the range checks, so
            // leftover values in its other fields are not reported.
            if (channels[c].dimension == 0)
                continue;
            // The stream indexes masks just below and the format selects a table entry, so both
            // must be in range first. A refused channel is left out and the rest of the layout is
            // still built, which keeps the block consistent until the mesh is discarded.
            if (channels[c].stream >= kMaxVertexStreams || channels[c].format >= kChannelFormatCount || channels[c].dimension > 4)
            {
                report.invalidChannel = true;
                continue;
            }
            present |= 1u << c;
            // Channels 0 and 1 in stream 0 and channel 3 in stream 1 give present = 0xB, masks[0]
            // = 0x3 and masks[1] = 0x8.
            masks[channels[c].stream] |= 1u << c;
        }
        // With no usable channel record, the layout comes from the mask alone: one interleaved
        // stream in the default formats. Data of the oldest form arrives here.
        if (present != 0)
            vertices.UpdateLayout(vertexCount, present, kAllChannelsMask, masks, formats);
        else
            vertices.UpdateLayout(vertexCount, channelMask, kAllChannelsMask, kStreamMasksSingleStream, kDefaultChannelFormats);
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Mask, vertex count, an empty channel list's count and the byte count, 4 bytes each.
    static constexpr uint32_t kMinimumStoredSize = 16;
};
