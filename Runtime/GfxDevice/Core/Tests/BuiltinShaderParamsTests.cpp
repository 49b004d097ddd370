/*
 * Checks the tables that tie shader parameter names to numeric IDs, and the parameter values a
 * device derives from its state. Lookups run both ways: a find function turns a name or alias into
 * an ID, and a name getter turns the ID back into its primary name. The later tests drive a
 * RecordingGfxDevice and read the results from the parameter block it owns, so a setter is judged
 * by the vector or matrix it leaves there. The last test converts a projection matrix passed in
 * directly and leaves the block alone.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(BuiltinShaderParams, NamesFindTheirIDsAliasesIncluded)
{
    // The find functions share one signature, so a function pointer lets a single table cover
    // vectors, matrices, textures and per-draw matrices. The same ID may recur under different
    // kinds, because each kind numbers its own entries.
    struct Case { bool (*find)(const char*, int*); const char* name; int id; };
    // Per-light vectors lie in runs of eight, one run per property: colours from 0, positions from
    // 8, spot directions from 16, attenuations from 24. Light 2's position is therefore 8 + 2 = 10
    // and light 7's attenuation 24 + 7 = 31. An alias must give the same ID as the primary name.
    const Case cases[] = {
        {&FindBuiltinVector, "glstate_light2_position", 10}, {&FindBuiltinVector, "orlen_LightPosition2", 10},
        {&FindBuiltinVector, "orlen_LightColor0", 0}, {&FindBuiltinVector, "orlen_LightAtten7", 31},
        {&FindBuiltinVector, "glstate_light3_attenuation", 27}, {&FindBuiltinVector, "glstate_light1_spotDirection", 17},
        {&FindBuiltinVector, "glstate_light0_diffuse", 0}, {&FindBuiltinVector, "orlen_VertexLightParams", 32},
        {&FindBuiltinVector, "_ProjectionParams", 38}, {&FindBuiltinVector, "orlen_LODFade", 60}, {&FindBuiltinVector, "_Time", 70},
        {&FindBuiltinVector, "orlen_FogParams", 83}, {&FindBuiltinVector, "orlen_CameraWorldClipPlanes5", 94},
        {&FindBuiltinVector, "_PlanarReflectionBiTangent2", 107}, {&FindBuiltinVector, "orlen_SpecCube1_ProbePosition", 115},
        {&FindBuiltinMatrix, "orlen_World2Shadow", 5}, {&FindBuiltinMatrix, "orlen_World2Shadow0", 5}, {&FindBuiltinMatrix, "_World2Shadow", 5},
        {&FindBuiltinMatrix, "orlen_World2Shadow3", 8}, {&FindBuiltinMatrix, "glstate_matrix_projection", 1},
        {&FindBuiltinMatrix, "orlen_CameraInvProjection", 16},
        {&FindBuiltinTexture, "white", 0}, {&FindBuiltinTexture, "grey", 4}, {&FindBuiltinTexture, "_PlanarReflectionTex2", 23},
        {&FindBuiltinPerDrawMatrix, "glstate_matrix_mvp", 0}, {&FindBuiltinPerDrawMatrix, "glstate_matrix_invtrans_modelview0", 5},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a finder that returns true without writing the ID
        // still fails.
        int id = -100;
        EXPECT_TRUE(c.find(c.name, &id)) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    int untouched = -100;
    // Matching is case sensitive: "_Time" is vector 70 but "_time" is unknown. A failed lookup
    // must leave the caller's variable as it was.
    EXPECT_FALSE(FindBuiltinVector("_time", &untouched));
    EXPECT_FALSE(FindBuiltinMatrix("glstate_matrix_mvp", &untouched)); // per-draw matrices are their own kind
    EXPECT_EQ(untouched, -100);
}

TEST(BuiltinShaderParams, IDsNameTheirPrimaryNames)
{
    EXPECT_STREQ(GetBuiltinVectorName(10), "orlen_LightPosition2");
    EXPECT_STREQ(GetBuiltinVectorName(27), "orlen_LightAtten3");
    EXPECT_STREQ(GetBuiltinVectorName(115), "orlen_SpecCube1_ProbePosition");
    // Of the several names that find matrix 5, this is the one handed back; the others work for
    // lookup alone.
    EXPECT_STREQ(GetBuiltinMatrixName(5), "_World2Shadow");
    EXPECT_STREQ(GetBuiltinTextureName(23), "_PlanarReflectionTex2");
    EXPECT_STREQ(GetBuiltinPerDrawMatrixName(2), "_Object2World");
    // The round trip proves that no two vector IDs share a primary name, since a shared name could
    // find just one of them.
    for (int id = 0; id < kBuiltinVectorCount; ++id)
    {
        int found = -1;
        ASSERT_TRUE(FindBuiltinVector(GetBuiltinVectorName(id), &found));
        EXPECT_EQ(found, id);
    }
}

TEST(BuiltinShaderParams, BuiltinNameIDsCarryTheirKindBits)
{
    // The two top bits hold the kind: 1 for a vector, 2 for a matrix, 3 for a texture; the low
    // bits hold the ID. The sums with bit 31 are done unsigned and then cast, because that bit is
    // the sign bit of an int.
    EXPECT_EQ(GetBuiltinShaderPropertyNameID("_Time"), 70 | (1 << 30));
    EXPECT_EQ(GetBuiltinShaderPropertyNameID("orlen_MatrixVP"), static_cast<int>(2u | (1u << 31)));
    EXPECT_EQ(GetBuiltinShaderPropertyNameID("bump"), static_cast<int>(7u | (3u << 30)));
    // -1 has all its bits set, so its top bits look like the texture kind. Compare with -1 before
    // taking a name ID apart.
    EXPECT_EQ(GetBuiltinShaderPropertyNameID("_MainTex"), -1);
}

TEST(BuiltinShaderParams, BlockDefaultsPutLightsAtXOne)
{
    BuiltinParamBlock block;
    // IDs 8 and 15 are the first and last light positions; 16 is the first spot direction and must
    // stay zero, which pins the end of the range.
    EXPECT_EQ(block.GetVector(8).x, 1.0f);
    EXPECT_EQ(block.GetVector(15).x, 1.0f);
    EXPECT_EQ(block.GetVector(16).x, 0.0f);
    EXPECT_EQ(block.GetMatrix(0)[0], 0.0f);
    EXPECT_EQ(block.textures[3].requiredDimension, kTexDimAny);
    EXPECT_EQ(block.textures[3].stOffset, -1);
    EXPECT_EQ(block.textures[3].boundTextureID, 0u);
    EXPECT_EQ(block.textures[3].scale.x, 1.0f);
}

TEST(BuiltinShaderParams, LODFadeQuantisesToSixteenthsBelowOne)
{
    struct Case { float fade; float quantised; };
    // The fade is cut down to a multiple of 1/16 and capped at 15/16. 0.97 * 16 = 15.52 gives
    // 15/16 = 0.9375, and 0.07 * 16 = 1.12 gives 1/16 = 0.0625. Sixteenths are exact in a float,
    // so the test can compare with plain equality.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.97f, 0.9375f}, Case{1.0f, 0.9375f}, Case{0.0f, 0.0f}, Case{0.07f, 0.0625f}})
    {
        RecordingGfxDevice device;
        device.SetLODFade(c.fade);
        const Vector4f& value = device.GetBuiltinParamValues().GetVector(kShaderVecLODFade);
        EXPECT_EQ(value.x, c.fade);
        EXPECT_EQ(value.y, c.quantised) << c.fade;
        EXPECT_EQ(value.z, 0.0f);
        EXPECT_EQ(value.w, 0.0f);
    }
}

TEST(BuiltinShaderParams, InvertingTheProjectionFlipsItsYRowOnce)
{
    RecordingGfxDevice device;
    // A reference into the device's own block, so the flips below show through it; the copy in
    // original has to be taken before the first one.
    Matrix4x4f& projection = device.GetBuiltinParamValues().GetMatrix(kShaderMatProj);
    projection.SetPerspective(60.0f, 1.5f, 0.1f, 100.0f);
    const Matrix4x4f original = projection;
    device.SetInvertProjectionMatrix(true);
    // Asking again for the state already set must do nothing: a second negation would put the row
    // back and the checks below would fail.
    device.SetInvertProjectionMatrix(true);
    // The matrix is stored by columns, so row 1 sits at 1, 5, 9 and 13. 5 is the y scale, and 13
    // is the y entry of the last column.
    EXPECT_EQ(projection[5], -original[5]);
    EXPECT_EQ(projection[13], -original[13]);
    EXPECT_EQ(device.GetBuiltinParamValues().GetVector(kShaderVecProjectionParams).x, -1.0f);
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(projection[5], original[5]);
    EXPECT_EQ(device.GetBuiltinParamValues().GetVector(kShaderVecProjectionParams).x, 1.0f);
}

TEST(BuiltinShaderParams, DeviceProjectionMapsDepthToZeroOneUnlessOpenGL)
{
    RecordingGfxDevice device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
    // With the second argument true the matrix must come back bit for bit, even when a y flip is
    // requested.
    for (bool invertY : {false, true})
    {
        Matrix4x4f unchanged = projection;
        device.CalculateDeviceProjectionMatrix(unchanged, true, invertY);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(unchanged[i], projection[i]);
    }
    Matrix4x4f converted = projection;
    device.CalculateDeviceProjectionMatrix(converted, false, true);
    for (int column = 0; column < 4; ++column)
    {
        EXPECT_EQ(converted.Get(1, column), -projection.Get(1, column));
        // Clip z from -w..w becomes 0..w by z' = 0.5 * z + 0.5 * w, which on the matrix is half of
        // row 2 plus half of row 3.
        EXPECT_FLOAT_EQ(converted.Get(2, column), 0.5f * projection.Get(2, column) + 0.5f * projection.Get(3, column));
    }
    // The near plane lands on depth 0 and the far plane on 1.
    const Vector4f nearPoint(0, 0, -1, 1), farPoint(0, 0, -10, 1);
    // Needs just rows 2 and 3, since depth is z / w. With near 1 and far 10 the converted row 2
    // ends in -10/9, -10/9: z = -1 gives 0 / 1 = 0, and z = -10 gives 10 / 10 = 1.
    auto depthOf = [&](const Vector4f& p) {
        const float z = converted.Get(2, 0) * p.x + converted.Get(2, 1) * p.y + converted.Get(2, 2) * p.z + converted.Get(2, 3) * p.w;
        const float w = converted.Get(3, 0) * p.x + converted.Get(3, 1) * p.y + converted.Get(3, 2) * p.z + converted.Get(3, 3) * p.w;
        return z / w;
    };
    EXPECT_NEAR(depthOf(nearPoint), 0.0f, 1e-5f);
    EXPECT_NEAR(depthOf(farPoint), 1.0f, 1e-5f);
}
