/*
 * Gives each math type a type name and a Transfer that hands its members, one by one, to whichever
 * transfer kind is passed in. That kind decides whether a member is read, written or turned into a
 * layout node, so one body fixes the format for them all. Larger types nest smaller ones: a box is
 * transferred as two Vector3f records. The second base argument is the byte count of the record's
 * members.
 */
#pragma once
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// The math value types: named float members in a fixed order, no alignment inside.

template<>
struct SerializeTraits<Vector2f> : SerializeTraitsForPlainRecord<Vector2f, 8>
{
    // Becomes the node's type name in a type tree; layout comparison checks it, so a renamed type
    // no longer matches stored layouts.
    static const char* GetTypeString() { return "Vector2f"; }
    template<class Kind>
    static void Transfer(Vector2f& data, Kind& transfer)
    {
        // Call order is the stream order and the child order in the tree, so swapping two calls
        // changes the format even though the names stay.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template<>
struct SerializeTraits<Vector3f> : SerializeTraitsForPlainRecord<Vector3f, 12>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template<class Kind>
    static void Transfer(Vector3f& data, Kind& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template<>
struct SerializeTraits<Vector4f> : SerializeTraitsForPlainRecord<Vector4f, 16>
{
    static const char* GetTypeString() { return "Vector4f"; }
    template<class Kind>
    static void Transfer(Vector4f& data, Kind& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// Same member names and order as Vector4f; in a type tree the type name is what tells the two
// apart.
template<>
struct SerializeTraits<Quaternionf> : SerializeTraitsForPlainRecord<Quaternionf, 16>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    template<class Kind>
    static void Transfer(Quaternionf& data, Kind& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// Stored row by row (e00, e01, e02, e03, e10, …) although the memory is column-major, so the
// stream is not the memory image: a translation in memory elements 12-14 is stored as e03, e13, e23.
template<>
struct SerializeTraits<Matrix4x4f> : SerializeTraitsForPlainRecord<Matrix4x4f, 64>
{
    // Hides the base's value: a block copy would store the matrix column by column, and the result
    // would be its transpose.
    static constexpr bool kIsRawCopyable = false;
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template<class Kind>
    static void Transfer(Matrix4x4f& data, Kind& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
        {
            // Row 1, column 3 is the eighth value stored and takes kNames[7], "e13", while it sits
            // in memory element 13.
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
        }
    }
};

template<>
struct SerializeTraits<AABB> : SerializeTraitsForPlainRecord<AABB, 24>
{
    static const char* GetTypeString() { return "AABB"; }
    template<class Kind>
    static void Transfer(AABB& data, Kind& transfer)
    {
        // The flag goes on the vector's own node after its x, y and z are closed, so they do not
        // inherit it.
        transfer.TransferWithOwnFlags(data.m_Center, "m_Center", 0, kMetaCompactRecord);
        transfer.TransferWithOwnFlags(data.m_Extent, "m_Extent", 0, kMetaCompactRecord);
    }
};

template<>
struct SerializeTraits<Rectf> : SerializeTraitsForPlainRecord<Rectf, 16>
{
    static const char* GetTypeString() { return "Rectf"; }
    template<class Kind>
    static void Transfer(Rectf& data, Kind& transfer)
    {
        // Sets the version of the Rectf node itself, not of its members. Layout comparison
        // includes it, so a tree with the default version 1 does not match.
        transfer.SetVersion(2);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

template<>
struct SerializeTraits<RectInt> : SerializeTraitsForPlainRecord<RectInt, 16>
{
    // Field names are the same as in Rectf; the type name and the version, left at its default
    // here, keep the layouts distinct.
    static const char* GetTypeString() { return "RectInt"; }
    template<class Kind>
    static void Transfer(RectInt& data, Kind& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};
