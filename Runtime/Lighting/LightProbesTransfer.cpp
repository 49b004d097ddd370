/*
 * Defines how the light probes are stored, with one SerializeTraits specialization per struct that
 * passes its fields to the transfer in stored order. LightProbes::Transfer is the entry point and
 * reaches the nested structs through m_Data. The same templates serve every kind of transfer, and
 * compile-time tests on the kind select the steps that differ, such as describing a type tree,
 * remapping references or checking the cells after a read.
 */
#include <type_traits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/SphericalHarmonicsL2Transfer.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

namespace
{
// Stored row by row: "e00", "e01", … "e23".
const char* const kMatrixNames[3][4] = {{"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
// Each element is stored as a field of its own under its bracketed name, not as an array with a
// count.
const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
const char* const kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};

// A "vector" of "Vector3f" whose element node carries the compact-record flag, as stored trees have
// it; every other kind transfers the array as usual.
template<class Kind>
void TransferCompactVector3Array(Kind& transfer, dynamic_array<Vector3f>& array, const char* name)
{
    // A tree build describes the type and not the data, so a zero count and a blank element stand
    // in for the array's contents. The nodes are opened by hand, field, then array, then element,
    // because the flag has to sit on the element node; they must be closed in reverse order.
    if constexpr (Kind::IsTreeBuild())
    {
        int32_t count = 0;
        transfer.BeginField(name, "vector", &array, 0);
        transfer.BeginArrayField("Array", "Array", &count, 0);
        Vector3f element;
        transfer.TransferWithOwnFlags(element, "data", 0, kMetaCompactRecord);
        transfer.EndArrayField();
        transfer.EndField();
    }
    else
    {
        transfer.Transfer(array, name);
    }
}

// Shared traits of the structs below. StoredSize is the least number of bytes one value takes when
// stored, so it must be updated along with the fields. None holds an object reference, which is
// also why remapping can skip them.
template<uint32_t StoredSize>
struct PlainFields
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = StoredSize;
};
} // namespace

// 3 rows × 4 columns × 4 bytes = 48. Elements go through Get(row, column), so the stored order
// does not depend on how the matrix lies in memory.
template<>
struct SerializeTraits<Matrix3x4f> : PlainFields<48>
{
    static const char* GetTypeString() { return "Matrix3x4f"; }
    template<class Kind>
    static void Transfer(Matrix3x4f& data, Kind& transfer)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kMatrixNames[row][column]);
    }
};

// Four corners and four neighbours of 4 bytes each, plus the matrix: 16 + 16 + 48 = 80.
template<>
struct SerializeTraits<Tetrahedron> : PlainFields<80>
{
    static const char* GetTypeString() { return "Tetrahedron"; }
    template<class Kind>
    static void Transfer(Tetrahedron& data, Kind& transfer)
    {
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.indices[i], kIndexNames[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.neighbors[i], kNeighborNames[i]);
        transfer.Transfer(data.matrix, "matrix");
    }
};

// Two arrays that may both be empty, each then storing only a 4-byte count: 8.
template<>
struct SerializeTraits<ProbeSetTetrahedralization> : PlainFields<8>
{
    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    template<class Kind>
    static void Transfer(ProbeSetTetrahedralization& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Tetrahedra, "m_Tetrahedra");
        TransferCompactVector3Array(transfer, data.m_HullRays, "m_HullRays");
    }
};

// A 16-byte hash and two 4-byte integers: 24.
template<>
struct SerializeTraits<ProbeSetIndex> : PlainFields<24>
{
    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template<class Kind>
    static void Transfer(ProbeSetIndex& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Hash, "m_Hash");
        transfer.Transfer(data.m_Offset, "m_Offset");
        transfer.Transfer(data.m_Size, "m_Size");
    }
};

template<>
struct SerializeTraits<NonTetrahedralizedProbeSetEntry> : SerializeTraitsForPair<NonTetrahedralizedProbeSetEntry, false, 20>
{
};

// The minimum is 8 for the cell mesh and 4 for the count of each of the three containers: 20.
template<>
struct SerializeTraits<LightProbeData> : PlainFields<20>
{
    static const char* GetTypeString() { return "LightProbeData"; }
    template<class Kind>
    static void Transfer(LightProbeData& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Tetrahedralization, "m_Tetrahedralization");
        transfer.Transfer(data.m_ProbeSets, "m_ProbeSets");
        TransferCompactVector3Array(transfer, data.m_Positions, "m_Positions");
        // Stored under the type name "map" but held in a vector, so entries keep their stored
        // order and duplicates are not merged.
        TransferListField(transfer, data.m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap", 0, "map");
    }
};

template<class Kind>
void LightProbes::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Nothing here refers to other objects.
    if constexpr (!Kind::IsRemapping())
    {
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
        // The check has to follow the transfer of m_Data, since it compares the cells with the
        // positions and rays just read. The number of baked coefficients is not part of it:
        // GetBakedAndRealtimeProbe tests each index itself.
        if constexpr (Kind::IsReading())
        {
            // The walk trusts the cells: cells that point outside the probes, cells or rays are
            // dropped at load, and the probes light nothing until the data is baked again.
            if (!HasValidCells())
            {
                WarningString("The light probes' cells refer to probes, cells or hull rays that are not stored; the cells are dropped.");
                // With no cells left, GetInterpolatedProbe takes its early exit with zero light
                // and cell −1, while GetProbe still answers by index.
                m_Data.m_Tetrahedralization.m_Tetrahedra.clear();
            }
        }
    }
}

// The template's body is visible only in this source file, so its slots are made here, after the
// specializations it uses, which must be declared before anything instantiates them.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(LightProbes)
