/*
 * Checks the skybox geometry, the draws and matrices that RenderSkybox hands to the device, the
 * choice of the sky material and the lighting set up for the sky. The mesh tests read the raw
 * vertex arrays and need no device. The SkyboxDrawing tests render through the fixture's m_Device
 * and then read back its call log, draw ranges, strides and per-draw matrices. These records add
 * up over calls, so several tests clear them just before the step they measure. The vertex buffers
 * outlive a single RenderSkybox call, which is why the fixture releases them itself.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Camera/Core/SkyboxComponent.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
class SkyboxDrawing : public CameraRenderTest
{
protected:
    void TearDown() override
    {
        // The buffers are held outside the fixture, so left alone they would carry over into the
        // next test. They go before the base class tears down, while the fixture is still
        // complete.
        ReleaseSkyboxBuffers();
        CameraRenderTest::TearDown();
    }
    // The matrix last handed to the device by the named call.
    std::string LastArguments(const std::string& name) const
    {
        std::string last;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == name)
                last = call.arguments;
        return last;
    }
};
} // namespace

TEST(SkyboxMeshes, TheCubeHasSixFacesOfTwoTrianglesWithWhiteVerticesInTheFixedOrder)
{
    const float* data = GetSkyboxCubeVertexData();
    // The stride is in bytes and the data is read as floats of 4 bytes, so this is the step from
    // one vertex to the next in array elements.
    const int strideFloats = kSkyboxCubeStride / 4;
    // Face z = +1: (-1,1,1) uv (0,1); (1,1,1) (1,1); (1,-1,1) (1,0); (-1,1,1) (0,1); (1,-1,1) (1,0); (-1,-1,1) (0,0).
    const float face0[6][5] = {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, 1, 1, 0, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}};
    for (int v = 0; v < 6; ++v)
    {
        // A vertex is its position in floats 0 to 2, a packed colour in the place of float 3, and
        // the texture coordinate in floats 4 and 5.
        const float* vertex = data + v * strideFloats;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(vertex[i], face0[v][i]) << "vertex " << v;
        EXPECT_FLOAT_EQ(vertex[4], face0[v][3]);
        EXPECT_FLOAT_EQ(vertex[5], face0[v][4]);
        // The colour is four bytes lying in a float's place. With all bits set it would read as
        // NaN, which equals nothing, so the bits are copied out and compared as an integer.
        uint32_t color = 0;
        std::memcpy(&color, vertex + 3, 4);
        EXPECT_EQ(color, 0xFFFFFFFFu);
    }
    // Faces in the order z+, z-, x+, x-, y+, y-: each face's vertices share that coordinate.
    const int axis[6] = {2, 2, 0, 0, 1, 1};
    const float sign[6] = {1, -1, 1, -1, 1, -1};
    for (int face = 0; face < 6; ++face)
        for (int v = 0; v < 6; ++v)
            EXPECT_FLOAT_EQ(data[(face * 6 + v) * strideFloats + axis[face]], sign[face]) << "face " << face;
    // The second face starts at its upper-left corner (1, 1, -1).
    EXPECT_FLOAT_EQ(data[6 * strideFloats + 0], 1.0f);
    EXPECT_FLOAT_EQ(data[6 * strideFloats + 1], 1.0f);
}

TEST(SkyboxMeshes, TheSphereIsFinerThanTheUniformSubdivisionAndOnTheUnitSphere)
{
    const int count = GetSkyboxSphereVertexCount();
    // The vertices form a plain triangle list, three to a triangle. The divisions by 3 below rely
    // on it, so the test stops here if it does not hold.
    ASSERT_EQ(count % 3, 0);
    // 8 × 4³ = 512 triangles after the uniform steps; the horizon refinement adds more.
    EXPECT_GT(count / 3, 512);
    const float* data = GetSkyboxSphereVertexData();
    const int strideFloats = kSkyboxSphereStride / 4;
    int nearHorizon = 0;
    for (int v = 0; v < count; ++v)
    {
        const float* p = data + v * strideFloats;
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0f, 1e-5f);
        // The texture coordinate is the position.
        EXPECT_FLOAT_EQ(p[4], p[0]);
        EXPECT_FLOAT_EQ(p[5], p[1]);
        EXPECT_FLOAT_EQ(p[6], p[2]);
        if (std::fabs(p[1]) < 0.25f)
            ++nearHorizon;
    }
    // On a unit sphere the band |y| < 0.25 holds a quarter of the area, so evenly spread vertices
    // would put about a quarter of them there. More than a third shows that the refinement is
    // gathered at the horizon.
    EXPECT_GT(nearHorizon, count / 3);
}

TEST_F(SkyboxDrawing, ANullMaterialDrawsNothingAndLeavesTheMatricesAlone)
{
    Camera& camera = MakeCamera("Main");
    // Drops what the set-up recorded, so an empty log afterwards means that RenderSkybox itself
    // made no recorded call, matrix changes included.
    m_Device.ClearCalls();
    RenderSkybox(nullptr, camera);
    EXPECT_TRUE(m_Device.Calls().empty());
}

TEST_F(SkyboxDrawing, ASixPassMaterialDrawsThirtySixVerticesInSixDraws)
{
    Camera& camera = MakeCamera("Main");
    const Matrix4x4f world = m_Device.GetWorldMatrix();
    RenderSkybox(MakeMaterialWithPasses(6), camera);
    ASSERT_EQ(m_Device.drawRanges.size(), 6u);
    int vertices = 0;
    // One pass draws one cube face of six vertices, so draw i starts at vertex i * 6; the fifth
    // draw, for example, starts at vertex 24.
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_Device.drawRanges[i].firstVertex, int(i) * 6);
        EXPECT_EQ(m_Device.drawRanges[i].topology, kPrimitiveTriangles);
        vertices += m_Device.drawRanges[i].vertexCount;
    }
    EXPECT_EQ(vertices, 36);
    // The matrices are back as they were.
    EXPECT_EQ(m_Device.GetWorldMatrix()[0], world[0]);
}

TEST_F(SkyboxDrawing, OtherMaterialsDrawTheSpherePassByPass)
{
    Camera& camera = MakeCamera("Main");
    RenderSkybox(MakeMaterialWithPasses(1), camera);
    ASSERT_EQ(m_Device.drawRanges.size(), 1u);
    EXPECT_EQ(m_Device.drawRanges[0].vertexCount, GetSkyboxSphereVertexCount());
    EXPECT_EQ(m_Device.drawStrides[0], uint32_t(kSkyboxSphereStride));
    // The ranges would otherwise still hold the one-pass sky's draw and the count below would be
    // 3.
    m_Device.drawRanges.clear();
    RenderSkybox(MakeMaterialWithPasses(2), camera);
    EXPECT_EQ(m_Device.drawRanges.size(), 2u);
}

TEST_F(SkyboxDrawing, ASixPassShaderWithLightingPassesGoesOverTheSphereWithItsBasePassesOnly)
{
    Camera& camera = MakeCamera("Main");
    const std::string program = "Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } }";
    std::string passes;
    for (int i = 0; i < 5; ++i)
        passes += "Pass { Tags { \"LightMode\" = \"ForwardBase\" } " + program + " } ";
    // The sixth pass brings the count to six, the number that gives the cube in the tests with
    // plain passes. The sphere is expected all the same, so the choice must also look at the light
    // modes.
    passes += "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } " + program + " }";
    Shader* shader = MakeShader("Shader \"Test/LitSix\" { SubShader { " + passes + " } }");
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    // Guards the premise: with fewer than six passes the material would get the sphere anyway and
    // the test would show nothing.
    ASSERT_EQ(material->GetPassCount(), 6);
    RenderSkybox(material, camera);
    ASSERT_EQ(m_Device.drawRanges.size(), 5u) << "the additive pass draws no sky";
    for (const DrawBuffersRange& range : m_Device.drawRanges)
        EXPECT_EQ(range.vertexCount, GetSkyboxSphereVertexCount());
}

TEST_F(SkyboxDrawing, ThePerspectiveSkyIsScaledByTenFarPlanesWithAnInfiniteFarPlane)
{
    Camera& camera = MakeCamera("Main");
    // These planes give round expectations: a sky scale of 10 * 1000 = 10000, and a near distance
    // of 0.003 in the sky's projection, a hundredth of the camera's 0.3.
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(1000.0f);
    m_Device.ClearCalls();
    RenderSkybox(MakeMaterialWithPasses(6), camera);
    // The first world and projection set by the skybox (the later ones restore the saved ones).
    std::string world;
    std::string projection;
    for (const RecordedGfxCall& call : m_Device.Calls())
    {
        if (call.name == "SetWorldMatrix" && world.empty())
            world = call.arguments;
        if (call.name == "SetProjectionMatrix" && projection.empty())
            projection = call.arguments;
    }
    // The text starts with element (0, 0), the x scale. The space is part of the comparison, so
    // 100000 would not pass for 10000.
    EXPECT_EQ(world.substr(0, 7), "[10000 ");
    // Column-major: element (2, 2) is index 10, (3, 2) index 11, (2, 3) index 14.
    float values[16] = {};
    ASSERT_EQ(std::sscanf(projection.c_str(), "[%g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g]", &values[0], &values[1], &values[2],
                          &values[3], &values[4], &values[5], &values[6], &values[7], &values[8], &values[9], &values[10], &values[11],
                          &values[12], &values[13], &values[14], &values[15]),
              16);
    // An infinite projection has e - 1 at (2, 2) and (e - 2) * near at (2, 3). With e = 1e-6 these
    // are -0.999999 and 0.003 * -1.999999 = -0.005999997. The small e keeps the depth of far
    // points just below 1, so they are not clipped. The tolerance of 1e-7 is tight enough to
    // refuse a plain -1.
    EXPECT_NEAR(values[10], -0.999999f, 1e-7f);
    EXPECT_NEAR(values[11], -1.0f, 1e-7f);
    EXPECT_NEAR(values[14], 0.003f * -1.999999f, 1e-6f);
    EXPECT_NEAR(values[14], -0.006f, 1e-5f);
}

namespace
{
// What no device here is: a screen showing a stereoscopic image, and an active headset.
class StereoScreen final : public ICameraPlatform
{
public:
    // Plain values that complete the interface; the expectations below do not depend on them.
    // IsStereoscopic is the answer that matters here.
    int GetScreenWidth() const override { return 1024; }
    int GetScreenHeight() const override { return 768; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }
    bool IsStereoscopic() const override { return true; }
};

class ActiveHeadset final : public ICameraVRDevice
{
public:
    bool IsActive() const override { return true; }
};
} // namespace

// In stereo the eye's projection on the device stays and the cube is scaled to keep its corners
// inside the far plane; otherwise the sky is pushed out under an infinite projection of its own.
TEST_F(SkyboxDrawing, InStereoTheSkyStaysInsideTheFarPlaneUnderTheEyesProjection)
{
    // The three flags in the middle set up the case, and stereo is the result expected from them.
    struct Case
    {
        const char* name;
        bool stereoScreen;
        bool headset;
        bool ownTarget;
        bool stereo;
    };
    // A target of its own takes the camera off the stereoscopic screen, so that case counts as
    // mono again. An active headset stays stereo with or without a target.
    const Case cases[] = {
        {"mono screen", false, false, false, false},
        {"stereoscopic screen", true, false, false, true},
        {"headset", false, true, false, true},
        {"stereoscopic screen, own target", true, false, true, false},
        {"headset, own target", false, true, true, true},
    };
    Camera& camera = MakeCamera("Eyes");
    // A place away from the origin, with three different coordinates, shows that the sky is
    // centred on the camera: the translation of each draw is compared with it.
    const Vector3f position(1.0f, 2.0f, 3.0f);
    camera.GetGameObject().GetTransformComponent()->SetPosition(position);
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(1000.0f);
    for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
        supported = true;
    auto* target = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(target);
    target->SetWidth(64);
    target->SetHeight(32);
    // An eye's projection, as the stereo path would have set it.
    Matrix4x4f eye;
    // Uneven scales and an offset make a projection that is easily told from one computed for the
    // camera or the sky.
    eye.SetScale(Vector3f(0.5f, 0.75f, -1.0f));
    eye.Get(0, 2) = 0.125f;
    StereoScreen screen;
    ActiveHeadset headset;
    Orlen::Material* sky = MakeMaterialWithPasses(6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetICameraPlatform(c.stereoScreen ? &screen : nullptr);
        SetICameraVRDevice(c.headset ? &headset : nullptr);
        camera.SetTargetTexture(c.ownTarget ? target : nullptr);
        // Set last before the draw, so that this matrix is the one on the device when RenderSkybox
        // starts.
        m_Device.SetProjectionMatrix(eye);
        m_Device.drawWorlds.clear();
        m_Device.drawProjections.clear();
        RenderSkybox(sky, camera);
        // The screen and headset are locals registered by address. They are taken back before the
        // checks, because a failing ASSERT leaves the test at once and the globals would then
        // point at dead objects.
        SetICameraPlatform(nullptr);
        SetICameraVRDevice(nullptr);
        camera.SetTargetTexture(nullptr);

        ASSERT_EQ(m_Device.drawWorlds.size(), 6u);
        // A corner of the cube lies √3 half edges from its centre, and 0.57735026 is 1 / √3. With
        // a far plane of 1000 the half edge is 990 * 0.57735026, about 571.6, which puts the
        // corners at a distance of 990, just inside the far plane.
        const float scale = c.stereo ? 1000.0f * 0.99f * 0.57735026f : 10000.0f;
        for (size_t draw = 0; draw < 6; ++draw)
        {
            // Read from the record made at each draw, because the device's own matrices have been
            // restored by the time RenderSkybox returns.
            const Matrix4x4f& world = m_Device.drawWorlds[draw];
            const Matrix4x4f& projection = m_Device.drawProjections[draw];
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 3; ++column)
                    EXPECT_FLOAT_EQ(world.Get(row, column), row == column ? scale : 0.0f) << row << ", " << column;
                EXPECT_FLOAT_EQ(world.Get(row, 3), position[row]);
            }
            if (c.stereo)
            {
                for (int i = 0; i < 16; ++i)
                    EXPECT_FLOAT_EQ(projection[i], eye[i]) << "element " << i;
            }
            else
            {
                EXPECT_FLOAT_EQ(projection.Get(2, 2), -0.999999f);
                EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);
                EXPECT_NEAR(projection.Get(2, 3), 0.003f * -1.999999f, 1e-6f);
            }
        }
        // Both ways the eye's projection is back on the device afterwards.
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(m_Device.GetProjectionMatrix()[i], eye[i]);
    }
}

TEST_F(SkyboxDrawing, ReleasingTheBuffersDeletesBothOnce)
{
    Camera& camera = MakeCamera("Main");
    // One cube sky and one sphere sky, so that both buffers exist before the release.
    RenderSkybox(MakeMaterialWithPasses(6), camera);
    RenderSkybox(MakeMaterialWithPasses(1), camera);
    m_Device.ClearCalls();
    ReleaseSkyboxBuffers();
    EXPECT_EQ(m_Device.Count("DeleteVertexBuffer"), 2);
    // The log is not cleared in between, so an unchanged count of 2 means that the second release
    // found nothing to delete. TearDown relies on this as well, since it releases once more after
    // this test.
    ReleaseSkyboxBuffers();
    EXPECT_EQ(m_Device.Count("DeleteVertexBuffer"), 2);
}

TEST_F(SkyboxDrawing, ClearWithSkyboxClearsDepthAndStencilFirstWhenAsked)
{
    Orlen::Material* skybox = MakeMaterialWithPasses(6);
    Camera& camera = MakeCamera("Main");
    CameraClearWithSkybox(true, &camera);
    EXPECT_TRUE(m_Device.drawRanges.empty()); // no scene skybox yet
    m_SceneInputs.skybox = skybox;
    m_Device.ClearCalls();
    CameraClearWithSkybox(true, &camera);
    EXPECT_EQ(m_Device.Count("Clear"), 1);
    EXPECT_EQ(m_Device.drawRanges.size(), 6u);
    m_Device.ClearCalls();
    CameraClearWithSkybox(false, &camera);
    EXPECT_EQ(m_Device.Count("Clear"), 0);
    // Nothing is checked afterwards: the call only has to return when there is no camera.
    CameraClearWithSkybox(true, nullptr);
}

TEST_F(SkyboxDrawing, AnEnabledSkyboxWithAMaterialOnTheCameraWinsOverTheScenesSky)
{
    Orlen::Material* sceneSky = MakeMaterialWithPasses(6);
    Orlen::Material* ownSky = MakeMaterialWithPasses(1);
    m_SceneInputs.skybox = sceneSky;
    Camera& camera = MakeCamera("Main");
    EXPECT_EQ(CameraGetSkyboxMaterial(camera), sceneSky);

    LabelledString error;
    auto* skybox = static_cast<Skybox*>(AddComponentWithRequirements(*camera.GetGameObjectPtr(), kClassSkybox, nullptr, &error));
    ASSERT_NE(skybox, nullptr);
    // An enabled component alone is not enough; until it has a material the scene's sky stays in
    // use.
    EXPECT_EQ(CameraGetSkyboxMaterial(camera), sceneSky) << "a skybox without a material";
    skybox->SetMaterial(ownSky);
    EXPECT_EQ(CameraGetSkyboxMaterial(camera), ownSky);
    // The camera's clear draws its own sky: one pass over the sphere, not six faces.
    m_Device.ClearCalls();
    CameraClearWithSkybox(false, &camera);
    EXPECT_EQ(m_Device.drawRanges.size(), 1u);
    // The material stays set, so this shows that disabling the component is enough to fall back to
    // the scene's sky.
    skybox->SetEnabled(false);
    EXPECT_EQ(CameraGetSkyboxMaterial(camera), sceneSky);
}

TEST_F(SkyboxDrawing, TheSkyIsLitByTheBrightestDirectionalLightWithoutAmbient)
{
    // Finds the parameter's index by name and returns a copy of its value, so a result kept in a
    // local does not change with the next set-up.
    auto builtin = [this](const char* name) {
        int id = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &id)) << name;
        return m_Device.GetBuiltinParamValues().GetVector(id);
    };
    int harmonics = -1;
    ASSERT_TRUE(FindBuiltinVector("orlen_SHAr", &harmonics));
    // Non-zero values are put in beforehand, here and for the vertex lights below, so that the
    // zeros expected later must have been written by SetupSkyboxLighting.
    m_Device.GetBuiltinParamValues().GetVector(harmonics) = Vector4f(1, 2, 3, 4);

    builtin("orlen_VertexLightParams"); // interned before the device is asked
    int vertexLights = -1;
    ASSERT_TRUE(FindBuiltinVector("orlen_VertexLightParams", &vertexLights));
    m_Device.GetBuiltinParamValues().GetVector(vertexLights) = Vector4f(3, 0, 1, 0);

    // Without lights: black, pointing down -z; no vertex lights, and zero harmonics handed to the
    // device as one object's pending properties.
    m_Device.ClearCalls();
    SetupSkyboxLighting(m_Device);
    const Vector4f none = builtin("_WorldSpaceLightPos0");
    EXPECT_FLOAT_EQ(none.z, -1.0f);
    EXPECT_FLOAT_EQ(builtin("_LightColor0").x, 0.0f);
    EXPECT_FLOAT_EQ(builtin("orlen_SHAr").y, 0.0f);
    EXPECT_FLOAT_EQ(builtin("orlen_VertexLightParams").x, 0.0f);
    EXPECT_EQ(m_Device.Count("SetShaderProperties"), 1);

    // The dim light is made before the bright one, so simply taking the first light would fail the
    // test.
    MakeDirectionalLight("Dim", ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    // Turned half a turn about y: (0, 0, -1) becomes (0, 0, 1).
    Light& bright = MakeDirectionalLight("Bright", ColorRGBAf(0.9f, 0.8f, 0.7f, 1.0f), AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f));
    EXPECT_EQ(FindSkyboxMainLight(), &bright);
    SetupSkyboxLighting(m_Device);
    const Vector4f direction = builtin("_WorldSpaceLightPos0");
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
    // Compared with the light's final colour, not with the 0.9 it was made with, because the final
    // colour is what the shader receives.
    EXPECT_FLOAT_EQ(builtin("_LightColor0").x, bright.GetFinalColor().r);

    // The scene's sun wins over brightness.
    Light& sun = MakeDirectionalLight("Sun", ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
    m_SceneInputs.sun = &sun;
    EXPECT_EQ(FindSkyboxMainLight(), &sun);
}
