#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <type_traits>
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshStoredRecords.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"

// The mesh's private steps of its stored form.
struct MeshTransferAccess
{
    // Geometry stored before the vertex-data block existed: one array per channel.
    static void ReadOlderGeometry(Mesh& mesh, MatchingRead& transfer)
    {
        // All arrays are gathered before the mesh is touched, because the vertex block needs its
        // count and full channel set before a single element can be placed.
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        dynamic_array<Vector2f> uv0(kMemTempAlloc);
        dynamic_array<Vector2f> uv1(kMemTempAlloc);
        dynamic_array<Vector4f> tangents(kMemTempAlloc);
        dynamic_array<Vector3f> normals(kMemTempAlloc);
        dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
        transfer.Transfer(positions, "m_Vertices");
        transfer.Transfer(uv0, "m_UV");
        transfer.Transfer(uv1, "m_UV1");
        transfer.Transfer(tangents, "m_Tangents");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");

        // The positions alone decide the vertex count; the other arrays are fitted to it below.
        const uint32_t count = static_cast<uint32_t>(positions.size());
        uint32_t channels = 0;
        auto take = [&channels](bool present, int channel) {
            if (present)
                channels |= 1u << channel;
        };
        take(!positions.empty(), kShaderChannelVertex);
        take(!normals.empty(), kShaderChannelNormal);
        take(!colors.empty(), kShaderChannelColor);
        take(!uv0.empty(), kShaderChannelTexCoord0);
        take(!uv1.empty(), kShaderChannelTexCoord1);
        take(!tangents.empty(), kShaderChannelTangent);
        mesh.ResizeVertices(count, channels);

        // Writes one array into its interleaved channel, stepping by the stride. elementSize must
        // equal the bytes of the given format and dimension, as whole elements are copied without
        // conversion. A channel left out of the mask gives a null iterator and is skipped.
        auto copy = [&mesh, count](int channel, int format, int dimension, const void* source, size_t sourceCount, size_t elementSize) {
            StrideIterator it = mesh.GetChannelStrideIterator(channel, format, dimension);
            if (it.pointer == nullptr)
                return;
            // With 100 positions and 80 normals, 80 normals are copied; with 120, the last 20 are
            // dropped. Neither array is overrun.
            const size_t n = std::min<size_t>(count, sourceCount);
            for (size_t v = 0; v < n; ++v, it.pointer += it.stride)
                std::memcpy(it.pointer, static_cast<const uint8_t*>(source) + v * elementSize, elementSize);
        };
        copy(kShaderChannelVertex, kChannelFormatFloat, 3, positions.data(), positions.size(), 12);
        copy(kShaderChannelNormal, kChannelFormatFloat, 3, normals.data(), normals.size(), 12);
        copy(kShaderChannelTexCoord0, kChannelFormatFloat, 2, uv0.data(), uv0.size(), 8);
        copy(kShaderChannelTexCoord1, kChannelFormatFloat, 2, uv1.data(), uv1.size(), 8);
        copy(kShaderChannelTangent, kChannelFormatFloat, 4, tangents.data(), tangents.size(), 16);
        copy(kShaderChannelColor, kChannelFormatColor, 4, colors.data(), colors.size(), 4);
    }

    static void TakeBakedCollision(Mesh& mesh, const dynamic_array<uint8_t>& convex, const dynamic_array<uint8_t>& triangles)
    {
        // Without a physics module the baked bytes are simply dropped and the mesh keeps no cooked
        // collision from them.
        IPhysics* physics = GetIPhysics();
        if (physics == nullptr)
            return;
        // The first argument says whether the data is convex; an empty array means nothing was
        // baked and leaves the mesh's pointer alone.
        if (!convex.empty())
            mesh.m_ConvexCollisionMesh = physics->CreateMeshFromBakedData(true, convex.data(), convex.size());
        if (!triangles.empty())
            mesh.m_TriangleCollisionMesh = physics->CreateMeshFromBakedData(false, triangles.data(), triangles.size());
    }
};

void Mesh::CheckStoredGeometry(const char* readFault)
{
    // The first fault found wins and later checks are skipped, which matters because they build on
    // one another: the index scan, for one, assumes an even byte count. A fault from the read
    // itself comes ahead of them all.
    const char* fault = readFault;
    const SharedMeshData& shared = *m_SharedData;
    const VertexData& vertices = shared.m_VertexData;
    const uint32_t vertexCount = vertices.GetVertexCount();
    const size_t indexBytes = shared.m_IndexBuffer.size();
    if (fault == nullptr && vertexCount > kMeshMaxVertexCount)
        fault = "more vertices than a mesh may hold";
    // Transfer does not decompress at such a level, so the geometry was never filled in.
    if (fault == nullptr && m_MeshCompression >= kMeshCompressionLevelCount)
        fault = "compression level above 3";
    if (fault == nullptr && indexBytes % 2 != 0)
        fault = "an index buffer of an odd byte count";
    if (fault == nullptr)
    {
        for (const SubMesh& subMesh : shared.m_SubMeshes)
        {
            // An odd start would put the 16-bit indices across element boundaries. The end is
            // summed in 64 bits so a huge count cannot wrap: firstByte 12 with 6 indices needs 24
            // bytes.
            if (subMesh.firstByte % 2 != 0 || static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount > indexBytes)
            {
                fault = "a submesh range past the indices";
                break;
            }
        }
    }
    if (fault == nullptr)
    {
        const uint16_t* indices = shared.GetIndices();
        // Scans the whole buffer, including indices outside any submesh, so code that reads the
        // buffer without going through submeshes can rely on it too. In a mesh with no vertices,
        // any index is a fault.
        for (uint32_t i = 0, n = shared.GetIndexCount(); i < n; ++i)
        {
            if (indices[i] >= vertexCount)
            {
                fault = "an index past the vertices";
                break;
            }
        }
    }
    // An empty skin is valid and means the mesh is unskinned; otherwise the skin is indexed by
    // vertex and the sizes must agree.
    if (fault == nullptr && !shared.m_Skin.empty() && shared.m_Skin.size() != vertexCount)
        fault = "bone weights that are not one per vertex";
    if (fault == nullptr && !m_Shapes.HasValidRanges(vertexCount))
        fault = "a blend-shape range past its array";
    if (fault != nullptr)
    {
        ErrorStringObject(Format("Mesh %s has corrupt stored data (%s); it is left empty.", ObjectNameForMessage(*this).c_str(), fault),
                          GetInstanceID());
        DiscardGeometry();
        // Leaves here because the skin check below is meant for geometry that has been kept.
        return;
    }
    // A weight that is not a number skins its vertex to nowhere and, through the bounds, the whole
    // renderer. Which other weights the damage reached is unknown: the skin goes, the geometry,
    // bind poses and blend shapes, which the weights do not touch, stay (the mesh draws unskinned).
    const auto isFinite = [](const BoneInfluence& influence) {
        // Refuses infinities as well as values that are not numbers; one bad weight out of the
        // four is enough.
        return std::all_of(std::begin(influence.weight), std::end(influence.weight), [](float w) { return std::isfinite(w); });
    };
    if (!std::all_of(shared.m_Skin.begin(), shared.m_Skin.end(), isFinite))
    {
        ErrorStringObject(Format("Mesh %s has corrupt stored data (a bone weight that is not a finite number); its bone weights are "
                                 "dropped.",
                                 ObjectNameForMessage(*this).c_str()),
                          GetInstanceID());
        m_SharedData->m_Skin.clear_dealloc();
    }
}

template<class Kind>
void Mesh::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // Comes before the reference to the shared data is taken, so that a read fills this mesh's own
    // copy and not data other meshes use.
    UnshareMeshData();
    // A mesh refers to no other object.
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        constexpr bool kReading = Kind::IsReading();
        constexpr bool kMatching = std::is_same_v<Kind, MatchingRead>;
        const bool swapped = IsByteSwappedRead(transfer);
        const bool colorMark = (m_Flags & kMeshColorsInDeviceOrder) != 0;
        m_Flags &= static_cast<uint8_t>(~kMeshColorsInDeviceOrder);
        SharedMeshData& shared = *m_SharedData;
        const char* readFault = nullptr;

        transfer.Transfer(shared.m_SubMeshes, "m_SubMeshes", kMetaHideInInspector);
        transfer.Transfer(m_Shapes, "m_Shapes", kMetaHideInInspector);
        transfer.Transfer(shared.m_BindPose, "m_BindPose", kMetaHideInInspector);
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kMetaHideInInspector);
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMetaHideInInspector);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMetaHideInInspector);
        transfer.Transfer(m_IsReadable, "m_IsReadable", kMetaHideInInspector);
        transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMetaHideInInspector);
        transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMetaHideInInspector);
        transfer.Align();

        // Relies on m_MeshCompression, which is why that field is transferred earlier. An
        // in-memory copy carries the full arrays at any level and so does not go through packing.
        const bool live = m_MeshCompression == 0 || (transfer.GetOptions() & kTransferInMemoryCopy) != 0;
        VertexDataReadReport report;
        if (live)
        {
            transfer.Transfer(shared.m_IndexBuffer, "m_IndexBuffer", kMetaHideInInspector);
            // The index buffer is transferred as plain bytes, which have no order to correct, so
            // its 16-bit values are swapped here. This must happen before CheckStoredGeometry
            // compares them with the vertex count.
            if (kReading && swapped)
                SwapIndexBytes();
            transfer.Transfer(shared.m_Skin, "m_Skin", kMetaHideInInspector);
            bool olderGeometry = false;
            if constexpr (kMatching)
                olderGeometry = transfer.IsVersionAtMost(5);
            if (olderGeometry)
            {
                // Tested again at compile time because ReadOlderGeometry accepts only a
                // MatchingRead; for the other kinds the call would not compile.
                if constexpr (kMatching)
                    MeshTransferAccess::ReadOlderGeometry(*this, transfer);
            }
            else
            {
                VertexDataField field{&shared.m_VertexData, &report};
                transfer.Transfer(field, "m_VertexData", kMetaHideInInspector);
                // The vertex bytes are also read as one raw block. They are swapped only after the
                // field is read, when the rebuilt layout says which bytes belong together.
                if (kReading && swapped)
                    shared.m_VertexData.SwapEndianData();
            }
            transfer.Align();
            // Written empty, and thrown away on reading, to keep this field in its place in the
            // sequence.
            CompressedMesh empty;
            transfer.Transfer(empty, "m_CompressedMesh", kMetaHideInInspector);
        }
        else
        {
            // The mirror of the other route: the live fields are written empty, and whatever a
            // read finds in them lands in these locals and is dropped. The geometry comes from
            // Decompress alone, so the report on this vertex block is not looked at.
            dynamic_array<uint8_t> indexBuffer(kMemTempAlloc);
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            VertexData vertices;
            VertexDataReadReport ignored;
            VertexDataField field{&vertices, &ignored};
            transfer.Transfer(indexBuffer, "m_IndexBuffer", kMetaHideInInspector);
            transfer.Transfer(skin, "m_Skin", kMetaHideInInspector);
            transfer.Transfer(field, "m_VertexData", kMetaHideInInspector);
            transfer.Align();
            CompressedMesh compressed;
            if constexpr (Kind::IsWriting())
            {
                // A level past the table writes as the strongest one.
                const int level = std::min<int>(m_MeshCompression, kMeshCompressionLevelCount - 1);
                compressed.Compress(shared, GetMeshCompressionSettings(level));
            }
            transfer.Transfer(compressed, "m_CompressedMesh", kMetaHideInInspector);
            // The type-tolerant read may find no compressed field; unpacking the empty object then
            // would overwrite the geometry the mesh holds. The other reads have always filled it
            // by this point.
            bool decompress = kReading;
            if constexpr (kMatching)
                decompress = transfer.DidReadLastField();
            if (decompress && m_MeshCompression < kMeshCompressionLevelCount)
            {
                bool colorBytes = false;
                const DecompressResult result = compressed.Decompress(shared, !m_Shapes.channels.empty(), colorBytes);
                // Too few bits become a read fault, which empties the mesh at the end. The color
                // mark is set only after a complete result that reports color bytes.
                if (result == kDecompressIncomplete)
                    readFault = "compressed bit data shorter than its items";
                else if (result == kDecompressDone && colorBytes)
                    m_Flags |= kMeshColorsInDeviceOrder;
            }
        }
        if (colorMark)
            m_Flags |= kMeshColorsInDeviceOrder;

        transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaHideInInspector);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMetaHideInInspector);
        // Cooked collision data goes to the physics module, never into a written copy.
        dynamic_array<uint8_t> bakedConvex(kMemTempAlloc);
        dynamic_array<uint8_t> bakedTriangles(kMemTempAlloc);
        // Nothing fills these two arrays before the call, so a write stores them empty.
        transfer.Transfer(bakedConvex, "m_BakedConvexCollisionMesh", kMetaHideInInspector);
        transfer.Transfer(bakedTriangles, "m_BakedTriangleCollisionMesh", kMetaHideInInspector);

        if constexpr (kReading)
        {
            MeshTransferAccess::TakeBakedCollision(*this, bakedConvex, bakedTriangles);
            // The decompression fault, if there is one, is kept, and a bad channel goes ahead of
            // short data, since the needed size follows from the channels.
            if (readFault == nullptr && report.invalidChannel)
                readFault = "a channel with a stream, format or dimension past its table";
            if (readFault == nullptr && report.shortData)
                readFault = "vertex data shorter than its layout";
            // Set before the check, so vertices and indices count as changed even when the check
            // leaves the mesh empty.
            m_Flags |= kMeshVerticesChanged | kMeshIndicesChanged;
            // Comes last because it compares fields with one another: indices, submeshes, skin and
            // blend shapes must all be in place.
            CheckStoredGeometry(readFault);
        }
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Mesh)
