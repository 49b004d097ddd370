#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/RayIntersection.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

// The sample bundle as a person sees it: the shell's player (OpenGL ES on Mesa, headless) runs a
// few frames of it and its screenshot of the last one is read back and looked at.
namespace
{
void ExpectPixelNear(const ProgramPicture& picture, int x, int y, const float (&color)[4], int tolerance)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(picture.At(x, y)[c], ToByte(color[c]), tolerance) << "pixel " << x << "," << y << " channel " << c;
}

void ExpectCornersAre(const ProgramPicture& picture, const float (&color)[4])
{
    ASSERT_GT(picture.width, 0);
    for (int y : {0, 1, picture.height - 2, picture.height - 1})
        for (int x : {0, 1, picture.width - 2, picture.width - 1})
            ExpectPixelNear(picture, x, y, color, 1);
}

// Where a world point lands in the picture of the view's camera (looking at the origin, up +Y,
// the engine's left-handed camera space: +X right, +Z forward), row 0 at the bottom.
bool ProjectToPicture(const SampleScene::View& view, const ProgramPicture& picture, const Vector3f& point, int& x, int& y)
{
    const SampleScene::ViewAxes axes = SampleScene::AxesOf(view);
    const Vector3f& forward = axes.forward;
    const Vector3f& right = axes.right;
    const Vector3f& up = axes.up;
    const Vector3f d = point - view.cameraPosition;
    const float depth = Dot(d, forward);
    if (depth <= 0.0f)
        return false;
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float aspect = float(picture.width) / float(picture.height);
    const float ndcX = Dot(d, right) / (depth * tanHalf * aspect);
    const float ndcY = Dot(d, up) / (depth * tanHalf);
    x = int(std::floor((ndcX + 1.0f) * 0.5f * float(picture.width)));
    y = int(std::floor((ndcY + 1.0f) * 0.5f * float(picture.height)));
    return x >= 1 && y >= 1 && x < picture.width - 1 && y < picture.height - 1;
}

// One face of the cube as the picture shows it: the mean colour of the centres of its light and
// of its dark checker cells, and the light's N.L at its middle.
struct FaceLook
{
    Vector3f normal;
    float ndotl = 0.0f;
    float light[3] = {};
    float dark[3] = {};
    int samples = 0;

    float LightLuminance() const { return 0.299f * light[0] + 0.587f * light[1] + 0.114f * light[2]; }
    float DarkLuminance() const { return 0.299f * dark[0] + 0.587f * dark[1] + 0.114f * dark[2]; }
};

// The faces the camera sees, each with the texture over it as the cube mesh lays it: corner
// (s, t) of the texture at 0.5 n + (2s - 1) u / 2 + (2t - 1) v / 2, with u = (n.y, n.z, n.x) and
// v = n x u; cell (i, j) of the 8 x 8 checker is light when i + j is even.
std::vector<FaceLook> LookAtFaces(const SampleScene::View& view, const ProgramPicture& picture)
{
    std::vector<FaceLook> faces;
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3f& n : normals)
    {
        if (Dot(n, view.cameraPosition - n * 0.5f) <= 0.0f)
            continue;
        FaceLook face;
        face.normal = n;
        const Vector3f middle = n * 0.5f;
        const Vector3f towardsLight = view.pointLight ? Normalize(view.light - middle) : Normalize(view.light);
        face.ndotl = std::max(0.0f, Dot(n, towardsLight));
        const Vector3f u(n.y, n.z, n.x);
        const Vector3f v = Cross(n, u);
        int lightCount = 0;
        int darkCount = 0;
        for (int i = 0; i < SampleScene::kCheckerCells; ++i)
        {
            for (int j = 0; j < SampleScene::kCheckerCells; ++j)
            {
                const float s = (float(i) + 0.5f) / float(SampleScene::kCheckerCells);
                const float t = (float(j) + 0.5f) / float(SampleScene::kCheckerCells);
                const Vector3f point = middle + u * ((2.0f * s - 1.0f) * 0.5f) + v * ((2.0f * t - 1.0f) * 0.5f);
                int x = 0;
                int y = 0;
                if (!ProjectToPicture(view, picture, point, x, y))
                    continue;
                const bool light = (i + j) % 2 == 0;
                float* sum = light ? face.light : face.dark;
                for (int c = 0; c < 3; ++c)
                    sum[c] += picture.At(x, y)[c];
                (light ? lightCount : darkCount)++;
            }
        }
        for (int c = 0; c < 3; ++c)
        {
            face.light[c] /= float(std::max(lightCount, 1));
            face.dark[c] /= float(std::max(darkCount, 1));
        }
        face.samples = lightCount + darkCount;
        faces.push_back(face);
    }
    return faces;
}

// Three faces in sight, every checker cell of each on the picture, light cells lighter than dark
// ones on every face, and the faces in the order of their N.L, brightest first, clearly apart.
void ExpectLitTexturedCube(const SampleScene::View& view, const ProgramPicture& picture)
{
    std::vector<FaceLook> faces = LookAtFaces(view, picture);
    ASSERT_EQ(faces.size(), 3u);
    std::sort(faces.begin(), faces.end(), [](const FaceLook& a, const FaceLook& b) { return a.ndotl > b.ndotl; });
    for (const FaceLook& face : faces)
    {
        SCOPED_TRACE(testing::Message() << "face " << face.normal.x << "," << face.normal.y << "," << face.normal.z << " N.L " << face.ndotl);
        EXPECT_EQ(face.samples, SampleScene::kCheckerCells * SampleScene::kCheckerCells);
        EXPECT_GT(face.LightLuminance() - face.DarkLuminance(), 10.0f) << "neighbouring cells must differ";
        // Not the clear colour: the cube covers its cells.
        float fromClear = 0.0f;
        for (int c = 0; c < 3; ++c)
            fromClear = std::max(fromClear, std::abs(face.light[c] - 255.0f * view.clearColor[c]));
        EXPECT_GT(fromClear, 10.0f);
    }
    for (size_t i = 0; i + 1 < faces.size(); ++i)
        EXPECT_GT(faces[i].LightLuminance(), faces[i + 1].LightLuminance() + 10.0f)
            << "face " << i << " (N.L " << faces[i].ndotl << ") against " << i + 1 << " (N.L " << faces[i + 1].ndotl << ")";
}

class SampleScreenshot : public testing::Test
{
protected:
    // The first scene through OpenGL ES 3 from the little-endian bundle: the picture the others
    // are held against, taken once.
    static void SetUpTestSuite() { s_Reference = new SampleShot(TakeSampleShot(std::string())); }
    static void TearDownTestSuite()
    {
        delete s_Reference;
        s_Reference = nullptr;
    }
    static const SampleShot& Reference() { return *s_Reference; }

private:
    static SampleShot* s_Reference;
};

SampleShot* SampleScreenshot::s_Reference = nullptr;
} // namespace

TEST_F(SampleScreenshot, TheFirstSceneShowsTheLitTexturedCubeOnItsClearColour)
{
    const SampleShot& shot = Reference();
    ExpectCleanLog(shot.run);
    EXPECT_NE(shot.run.output.find("Creating OpenGL ES 3"), std::string::npos) << shot.run.output;
    EXPECT_EQ(shot.picture.width, 1280);
    EXPECT_EQ(shot.picture.height, 720);
    ExpectCornersAre(shot.picture, SampleScene::kFirstScene.clearColor);
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

TEST_F(SampleScreenshot, EveryFaceIsItsTextureUnderTheLightAndTheSceneAmbientColour)
{
    // The sample shader: texture x (light colour x N.L + the legacy ambient x 2), the legacy
    // ambient being half the scene's flat ambient colour; no colour-space conversion in gamma.
    const SampleScene::View& view = SampleScene::kFirstScene;
    for (const FaceLook& face : LookAtFaces(view, Reference().picture))
    {
        SCOPED_TRACE(testing::Message() << "face " << face.normal.x << "," << face.normal.y << "," << face.normal.z << " N.L " << face.ndotl);
        for (int c = 0; c < 3; ++c)
        {
            const float lighting = view.lightColor[c] * view.lightIntensity * face.ndotl + view.ambient[c];
            EXPECT_NEAR(face.light[c], std::min(255.0f, float(SampleScene::kCheckerLight[c]) * lighting), 4.0f) << "light cells, channel " << c;
            EXPECT_NEAR(face.dark[c], std::min(255.0f, float(SampleScene::kCheckerDark[c]) * lighting), 4.0f) << "dark cells, channel " << c;
        }
    }
}

TEST_F(SampleScreenshot, ThroughOpenGLES2ThePictureIsTheSameWithinASmallTolerance)
{
    // A build that asks for OpenGL ES 2 alone: the shell makes an API-2 context.
    const SampleShot shot = TakeSampleShot("-graphicsapis 8");
    ExpectCleanLog(shot.run);
    EXPECT_NE(shot.run.output.find("Creating OpenGL ES 2.0 graphics device"), std::string::npos) << shot.run.output;
    int largest = 0;
    // Precision differs between the two program kinds; edges may fall on other pixels.
    EXPECT_LT(ShareOfDifferentPixels(shot.picture, Reference().picture, 4, largest), 0.002) << "largest difference " << largest;
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

TEST_F(SampleScreenshot, ABigEndianBuildOfTheSameFolderRendersTheSamePicture)
{
    const SampleShot shot = TakeSampleShot("-bigendian");
    ExpectCleanLog(shot.run);
    int largest = 0;
    EXPECT_EQ(ShareOfDifferentPixels(shot.picture, Reference().picture, 0, largest), 0.0) << "largest difference " << largest;
}

TEST_F(SampleScreenshot, ThroughADeviceClientThePictureIsTheSamePixelForPixel)
{
    // The same frames forwarded by a client on the main thread and queued for its worker thread;
    // the shell's own GL work borrows the context from the worker.
    for (const DeviceClientOption& client : kDeviceClientOptions)
    {
        SCOPED_TRACE(client.option);
        const SampleShot shot = TakeSampleShot(std::string(), client.option);
        ExpectCleanLog(shot.run);
        EXPECT_NE(shot.run.output.find(client.creation), std::string::npos) << shot.run.output;
        int largest = 0;
        EXPECT_EQ(ShareOfDifferentPixels(shot.picture, Reference().picture, 0, largest), 0.0) << "largest difference " << largest;
    }
    EXPECT_EQ(Reference().run.output.find("creating device client"), std::string::npos) << "the player creates its device directly";
}

TEST_F(SampleScreenshot, ACameraClearingWithTheSkyboxShowsTheSkyMaterialBehindTheCube)
{
    const SampleShot shot = TakeSampleShot("-skybox");
    ExpectCleanLog(shot.run);
    ExpectCornersAre(shot.picture, SampleScene::kSkyColor);
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

TEST_F(SampleScreenshot, TheCamerasOwnSkyboxComponentIsDrawnInsteadOfTheScenesSky)
{
    const SampleShot shot = TakeSampleShot("-cameraskybox");
    ExpectCleanLog(shot.run);
    ExpectCornersAre(shot.picture, SampleScene::kCameraSkyColor);
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

TEST_F(SampleScreenshot, AGrabPassReadsThePixelsBehindTheObject)
{
    // The cube's shader shows the grabbed screen under each of its pixels twice as bright: behind
    // the cube there is only the clear colour.
    const SampleShot shot = TakeSampleShot("-grabpass");
    ExpectCleanLog(shot.run);
    const SampleScene::View& view = SampleScene::kFirstScene;
    ExpectCornersAre(shot.picture, view.clearColor);
    const std::vector<FaceLook> faces = LookAtFaces(view, shot.picture);
    ASSERT_EQ(faces.size(), 3u);
    for (const FaceLook& face : faces)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(face.light[c], 2.0f * 255.0f * view.clearColor[c], 3.0f) << "channel " << c;
            EXPECT_NEAR(face.dark[c], 2.0f * 255.0f * view.clearColor[c], 3.0f) << "channel " << c;
        }
    }
}

TEST_F(SampleScreenshot, TheShadersTimeInputsAreWrittenFromTheFirstFrameAndFollowTheClock)
{
    // The cube's shader shows the frame time times five in red and the time since the scene loaded
    // in green. The first frame the player draws is one fixed step (0.02 s) after the start, so both
    // are that step there; three frames later, paced by the display, the clock has moved on.
    float firstGreen = 0.0f;
    for (int frames : {1, 4})
    {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        const SampleShot shot = TakeSampleShot("-timeshader", std::string(), frames);
        ExpectCleanLog(shot.run);
        const std::vector<FaceLook> faces = LookAtFaces(SampleScene::kFirstScene, shot.picture);
        ASSERT_EQ(faces.size(), 3u);
        for (const FaceLook& face : faces)
        {
            EXPECT_NEAR(face.light[2], 0.0f, 0.5f);
            if (frames == 1)
            {
                EXPECT_NEAR(face.light[0], 255.0f * 0.02f * 5.0f, 1.0f);
                EXPECT_NEAR(face.light[1], 255.0f * 0.02f, 1.0f);
                firstGreen = face.light[1];
            }
            else
            {
                EXPECT_GE(face.light[0], float(ToByte(0.005f * 5.0f)) - 0.5f) << "the least frame time";
                EXPECT_GT(face.light[1], firstGreen + 4.0f) << "three frames of at least a display refresh each";
            }
        }
    }
}

TEST_F(SampleScreenshot, FourTimesMultisamplingSmoothsTheCubesEdgesAndNothingElse)
{
    // The quality level's multisampling reaches the main surface: the silhouette's pixels blend the
    // cube with the clear colour, while the faces' insides stay as they were.
    const SampleShot shot = TakeSampleShot("-antialiasing 4");
    ExpectCleanLog(shot.run);
    int largest = 0;
    const double share = ShareOfDifferentPixels(shot.picture, Reference().picture, 4, largest);
    EXPECT_GT(share, 0.0005) << "largest difference " << largest;
    EXPECT_LT(share, 0.02) << "largest difference " << largest;
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

// Every checker cell of each sprite shows the texture as it is (the default sprite shader applies
// neither light nor tint): sprite texel (s, t) at the centre + (s - 0.5) size along the camera's
// right + (t - 0.5) size along its up, cell (i, j) light when i + j is even.
static void ExpectSpritesShowTheirTexture(const SampleScene::View& view, const ProgramPicture& picture, int count)
{
    const SampleScene::ViewAxes axes = SampleScene::AxesOf(view);
    for (int index = 0; index < count; ++index)
    {
        const Vector3f centre = SampleScene::SpriteCentre(view, index, count);
        for (int i = 0; i < SampleScene::kCheckerCells; ++i)
        {
            for (int j = 0; j < SampleScene::kCheckerCells; ++j)
            {
                const float s = (float(i) + 0.5f) / float(SampleScene::kCheckerCells) - 0.5f;
                const float t = (float(j) + 0.5f) / float(SampleScene::kCheckerCells) - 0.5f;
                int x = 0;
                int y = 0;
                ASSERT_TRUE(ProjectToPicture(view, picture, centre + axes.right * (s * SampleScene::kSpriteSize) + axes.up * (t * SampleScene::kSpriteSize), x, y));
                const unsigned char* expected = (i + j) % 2 == 0 ? SampleScene::kCheckerLight : SampleScene::kCheckerDark;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(picture.At(x, y)[c], expected[c], 4) << "sprite " << index << " cell " << i << "," << j << " channel " << c;
            }
        }
    }
}

TEST_F(SampleScreenshot, SpritesDrawnAloneAndBatchedShowTheirTextureAboveTheCube)
{
    // One sprite is drawn on its own; three of one material are one dynamic batch: either way the
    // frame takes two draws, the cube's and the sprites'.
    const struct
    {
        int count;
        const char* frameStats;
    } cases[] = {
        {1, "Last frame: 2 draw calls, 2 batches, 28 vertices, 0 dynamic batches of 0 objects, 0 static batches of 0 objects"},
        {3, "Last frame: 2 draw calls, 2 batches, 36 vertices, 1 dynamic batches of 3 objects, 0 static batches of 0 objects"},
    };
    for (const auto& c : cases)
    {
        const int count = c.count;
        SCOPED_TRACE(testing::Message() << count << " sprites");
        const SampleShot shot = TakeSampleShot("-sprites " + std::to_string(count), "-framestats");
        ExpectCleanLog(shot.run);
        EXPECT_NE(shot.run.output.find(c.frameStats), std::string::npos) << shot.run.output;
        ExpectCornersAre(shot.picture, SampleScene::kFirstScene.clearColor);
        ExpectSpritesShowTheirTexture(SampleScene::kFirstScene, shot.picture, count);
        ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
    }
}

TEST_F(SampleScreenshot, ACubeGridIsOneDynamicBatchWithEveryCubeInItsCellAndTheRunReportsItsTimings)
{
    constexpr int kCubes = 27;
    constexpr int kFrames = 15;
    const SampleShot shot = TakeSampleShot("-cubes " + std::to_string(kCubes), "-framestats -timings", kFrames);
    ExpectCleanLog(shot.run);
    EXPECT_NE(shot.run.output.find("Last frame: 1 draw calls, 1 batches, 648 vertices, 1 dynamic batches of 27 objects"), std::string::npos)
        << shot.run.output;
    ExpectCornersAre(shot.picture, SampleScene::kFirstScene.clearColor);
    // Every cube's centre is covered (by itself or a nearer cube), none shows the clear colour.
    for (int cube = 0; cube < kCubes; ++cube)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(ProjectToPicture(SampleScene::kFirstScene, shot.picture, SampleScene::CubeGridCentre(cube, kCubes), x, y));
        const uint8_t* pixel = shot.picture.At(x, y);
        EXPECT_FALSE(std::abs(pixel[0] - ToByte(SampleScene::kFirstScene.clearColor[0])) <= 2 &&
                     std::abs(pixel[2] - ToByte(SampleScene::kFirstScene.clearColor[2])) <= 2)
            << "cube " << cube << " at " << x << "," << y;
    }
    // The timings line: frames past the warm-up counted, a positive median.
    int counted = 0;
    double firstFrame = 0.0, median = 0.0;
    const size_t line = shot.run.output.find("Timings: ");
    ASSERT_NE(line, std::string::npos) << shot.run.output;
    ASSERT_EQ(std::sscanf(shot.run.output.c_str() + line, "Timings: first frame at %lf s on the monotonic clock, median frame %lf ms over %d frames",
                          &firstFrame, &median, &counted),
              3);
    EXPECT_EQ(counted, kFrames - 10 - 1);
    EXPECT_GT(median, 0.0);
    EXPECT_GT(firstFrame, 0.0);
    // Then the main thread's own share of a frame, which cannot exceed the frame.
    double mainThread = 0.0;
    const size_t mainLine = shot.run.output.find("Timings: main thread ");
    ASSERT_NE(mainLine, std::string::npos) << shot.run.output;
    ASSERT_EQ(std::sscanf(shot.run.output.c_str() + mainLine, "Timings: main thread %lf ms a frame (median)", &mainThread), 1);
    EXPECT_GT(mainThread, 0.0);
    EXPECT_LE(mainThread, median * 1.05);
}

TEST_F(SampleScreenshot, TheEmittersParticlesAreDrawnAsBillboardsAboveTheCube)
{
    // The particles stay where they are born: one quad of their colour over the emitter.
    const SampleShot shot = TakeSampleShot("-particles", std::string(), 8);
    ExpectCleanLog(shot.run);
    ExpectCornersAre(shot.picture, SampleScene::kFirstScene.clearColor);
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPicture(SampleScene::kFirstScene, shot.picture, SampleScene::kParticleEmitterPosition, x, y));
    const uint8_t* pixel = shot.picture.At(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], SampleScene::kParticleColor[c], 2) << "channel " << c << " at " << x << "," << y;
    ExpectLitTexturedCube(SampleScene::kFirstScene, shot.picture);
}

// The cube on its floor, drawn without and with the light's hard shadows: floor the light reaches
// past the cube looks the same in both, floor behind the cube from the light keeps only the
// ambient term once shadows are on. Points near a shadow edge, or the cube hides, are left out.
TEST_F(SampleScreenshot, TheCubesHardShadowDarkensTheFloorWhereTheLightIsBlocked)
{
    const SampleShot plain = TakeSampleShot("-floor");
    const SampleShot shadowed = TakeSampleShot("-shadows");
    ExpectCleanLog(shadowed.run);
    SampleScene::View view = SampleScene::kFirstScene;
    view.light = SampleScene::kFloorLight;
    const Vector3f towardsLight = Normalize(view.light);
    const AABB cube(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    const float floorTop = SampleScene::kFloorCentre.y + SampleScene::kFloorScale.y * 0.5f;
    auto inShadow = [&](const Vector3f& point) {
        float distance = 0.0f;
        return IntersectRayAABB(Ray(point, towardsLight), cube, distance);
    };
    auto hidden = [&](const Vector3f& point) {
        float distance = 0.0f;
        const Vector3f towardsPoint = point - view.cameraPosition;
        return IntersectRayAABB(Ray(view.cameraPosition, Normalize(towardsPoint)), cube, distance) && distance < Magnitude(towardsPoint);
    };
    int shadowedPoints = 0, litPoints = 0;
    for (float x = -2.5f; x <= 2.5f; x += 0.125f)
        for (float z = -2.5f; z <= 2.5f; z += 0.125f)
        {
            const Vector3f point(x, floorTop, z);
            const bool shadow = inShadow(point);
            bool edge = hidden(point);
            for (const Vector3f& step : {Vector3f(0.15f, 0, 0), Vector3f(-0.15f, 0, 0), Vector3f(0, 0, 0.15f), Vector3f(0, 0, -0.15f)})
                edge |= inShadow(point + step) != shadow || hidden(point + step);
            int px = 0, py = 0;
            if (edge || !ProjectToPicture(view, shadowed.picture, point, px, py))
                continue;
            SCOPED_TRACE(testing::Message() << "floor point " << x << ", " << z << (shadow ? " in shadow" : " in light") << " at pixel " << px << ", " << py);
            const float ndotl = towardsLight.y;
            for (int c = 0; c < 3; ++c)
            {
                const float unshadowed = plain.picture.At(px, py)[c];
                const float ambientShare = view.ambient[c] / (view.lightColor[c] * view.lightIntensity * ndotl + view.ambient[c]);
                EXPECT_NEAR(shadowed.picture.At(px, py)[c], shadow ? unshadowed * ambientShare : unshadowed, 4.0f) << "channel " << c;
            }
            (shadow ? shadowedPoints : litPoints)++;
        }
    EXPECT_GT(shadowedPoints, 10);
    EXPECT_GT(litPoints, 100);
}

TEST_F(SampleScreenshot, LoadingBuildIndexOneShowsLevelZerosView)
{
    // After the first frame "level0" replaces the first scene: its camera, its point light.
    const SampleShot shot = TakeSampleShot(std::string(), "-level 1");
    ExpectCleanLog(shot.run);
    ExpectCornersAre(shot.picture, SampleScene::kSecondScene.clearColor);
    ExpectLitTexturedCube(SampleScene::kSecondScene, shot.picture);
}

TEST(SampleScreenshotScripts, AScriptsImmediateLinesAreDrawnOverTheScene)
{
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -script OrlenMonoTestScripts.dll OrlenTests PlayerImmediateLinesScript";
    const SampleShot shot = TakeSampleShot(options);
    ExpectCleanLog(shot.run);
    const ProgramPicture& picture = shot.picture;
    ASSERT_GT(picture.width, 0);
    const int row = picture.height / 4;
    const int column = picture.width / 2;
    // The lines are one pixel wide: white on the row (or column) or its neighbour, at both ends
    // and away from the cube.
    const auto whiteNear = [&](int x, int y, bool horizontal) {
        for (int d = -1; d <= 1; ++d)
        {
            const uint8_t* p = horizontal ? picture.At(x, y + d) : picture.At(x + d, y);
            if (p[0] > 250 && p[1] > 250 && p[2] > 250)
                return true;
        }
        return false;
    };
    for (int x : {2, picture.width / 8, picture.width - 3})
        EXPECT_TRUE(whiteNear(x, row, true)) << "the horizontal line at x " << x;
    for (int y : {2, picture.height - 3})
        EXPECT_TRUE(whiteNear(column, y, false)) << "the vertical line at y " << y;
    // Elsewhere the scene is unchanged.
    ExpectCornersAre(picture, SampleScene::kFirstScene.clearColor);
    ExpectPixelNear(picture, picture.width / 8, row + 20, SampleScene::kFirstScene.clearColor, 1);
}

TEST(SampleScreenshotScripts, AScriptsBlitToTheScreenCoversItWithTheTexture)
{
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -script OrlenMonoTestScripts.dll OrlenTests PlayerBlitScript";
    const SampleShot shot = TakeSampleShot(options);
    ExpectCleanLog(shot.run);
    const ProgramPicture& picture = shot.picture;
    ASSERT_GT(picture.width, 0);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Across the cube too: the copy replaces the whole picture.
    for (int y : {2, picture.height / 2, picture.height - 3})
    {
        ExpectPixelNear(picture, picture.width / 4, y, green, 2);
        ExpectPixelNear(picture, 3 * picture.width / 8, y, green, 2);
        ExpectPixelNear(picture, 3 * picture.width / 4, y, blue, 2);
    }
}

TEST(SampleScreenshotScripts, TheOverlayRawImageAndTheLaidOutImagesDrawInsideTheirRectanglesOnly)
{
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -uicanvas";
    const SampleShot shot = TakeSampleShot(options);
    ExpectCleanLog(shot.run);
    const ProgramPicture& picture = shot.picture;
    ASSERT_GT(picture.width, 0);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const int low = int(SampleScene::kBadgeInset);
    const int high = int(SampleScene::kBadgeInset + SampleScene::kBadgeSize) - 1;
    for (int y : {low, (low + high) / 2, high})
        for (int x : {low, (low + high) / 2, high})
            ExpectPixelNear(picture, x, y, white, 1);
    // Just outside the badge, and everywhere away from it, the scene is unchanged.
    for (const auto& [x, y] : {std::pair{low - 2, low}, std::pair{high + 2, low}, std::pair{low, high + 2}, std::pair{low - 2, low - 2}})
        ExpectPixelNear(picture, x, y, SampleScene::kFirstScene.clearColor, 1);
    for (const auto& [x, y] : {std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1}, std::pair{picture.width - 1, picture.height - 1}})
        ExpectPixelNear(picture, x, y, SampleScene::kFirstScene.clearColor, 1);
    // The row's images have no size of their own: only the layout group's placement makes them
    // fill the row, edge to edge.
    const int rowLeft = int(SampleScene::kRowInset);
    const int rowRight = int(SampleScene::kRowInset + SampleScene::kRowWidth) - 1;
    for (int y : {low, (low + high) / 2, high})
        for (int x : {rowLeft, (rowLeft + rowRight) / 2, rowRight})
            ExpectPixelNear(picture, x, y, white, 1);
    for (const auto& [x, y] : {std::pair{rowLeft - 2, low}, std::pair{rowRight + 2, low}, std::pair{rowLeft, high + 2}})
        ExpectPixelNear(picture, x, y, SampleScene::kFirstScene.clearColor, 1);
    ExpectLitTexturedCube(SampleScene::kFirstScene, picture);
}

TEST_F(SampleScreenshot, TheSkinnedCubesTopFollowsItsBoneAndTheRestMatchesThePlainCube)
{
    const SampleShot shot = TakeSampleShot("-skinned", "-framestats");
    ExpectCleanLog(shot.run);
    ExpectCornersAre(shot.picture, SampleScene::kFirstScene.clearColor);
    // Points on the face towards the camera above the plain cube's top: clear there, covered by the
    // skinned cube, which stands kSkinnedCubeLift taller.
    const float* clear = SampleScene::kFirstScene.clearColor;
    for (float height : {0.8f, 0.95f})
    {
        int x = 0, y = 0;
        ASSERT_TRUE(ProjectToPicture(SampleScene::kFirstScene, shot.picture, Vector3f(-0.2f, height, -0.5f), x, y));
        ExpectPixelNear(Reference().picture, x, y, SampleScene::kFirstScene.clearColor, 2);
        const uint8_t* pixel = shot.picture.At(x, y);
        EXPECT_GT(std::abs(pixel[0] - ToByte(clear[0])) + std::abs(pixel[1] - ToByte(clear[1])) + std::abs(pixel[2] - ToByte(clear[2])), 30)
            << "height " << height << " at " << x << "," << y;
    }
    // The bottom half of the face towards the camera is where the plain cube's is.
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPicture(SampleScene::kFirstScene, shot.picture, Vector3f(0.0f, -0.3f, -0.5f), x, y));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shot.picture.At(x, y)[c], Reference().picture.At(x, y)[c], 3) << "channel " << c;
}

// The first scene's lightmap settings and light probes come from the scene file the player loads:
// the lightmapped cube shows its lightmap texel, the probe-lit cube the probes' light blended at
// its centre (a linear field, which the cells reproduce exactly), converted once for gamma.
TEST_F(SampleScreenshot, BakedLightingShowsTheLightmapAndTheBlendedProbes)
{
    const SampleShot shot = TakeSampleShot("-bakedlighting");
    ExpectCleanLog(shot.run);
    const SampleScene::View& view = SampleScene::kFirstScene;
    ExpectLitTexturedCube(view, shot.picture);
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPicture(view, shot.picture, SampleScene::LightmappedCubeCentre(view), x, y));
    ExpectPixelNear(shot.picture, x, y, SampleScene::kLightmapColor, 2);

    const Vector3f light = SampleScene::ProbeLight(SampleScene::ProbeLitCubeCentre(view));
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.sh[0] = light.x;
    sh.sh[SphericalHarmonicsL2::kCoefficientCount] = light.y;
    sh.sh[2 * SphericalHarmonicsL2::kCoefficientCount] = light.z;
    sh.LinearToGammaSpace();
    const float expected[4] = {sh.sh[0], sh.sh[SphericalHarmonicsL2::kCoefficientCount], sh.sh[2 * SphericalHarmonicsL2::kCoefficientCount], 1.0f};
    ASSERT_TRUE(ProjectToPicture(view, shot.picture, SampleScene::ProbeLitCubeCentre(view), x, y));
    ExpectPixelNear(shot.picture, x, y, expected, 3);
    // The probes' light is not the scene's ambient: the blend, not a fallback, lights the cube.
    EXPECT_GT(std::abs(shot.picture.At(x, y)[0] - ToByte(view.ambient[0])), 10);
}

// The first scene's realtime GI runs in the player: the room's data is read from the scene's GI
// folder, its albedo drawn by the default surface's Meta pass, its floor lit by the scene's sky and
// light on the kit's threads; the cube that samples the floor's texel is brighter than its twin
// without a realtime lightmap by what the GI adds.
TEST_F(SampleScreenshot, RealtimeGIBrightensTheCubeThatSamplesIt)
{
    const SampleShot shot = TakeSampleShot("-realtimegi", std::string(), 12);
    ExpectCleanLog(shot.run);
    const SampleScene::View& view = SampleScene::kFirstScene;
    int litX = 0, litY = 0, plainX = 0, plainY = 0;
    ASSERT_TRUE(ProjectToPicture(view, shot.picture, SampleScene::LightmappedCubeCentre(view), litX, litY));
    ASSERT_TRUE(ProjectToPicture(view, shot.picture, SampleScene::ProbeLitCubeCentre(view), plainX, plainY));
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(shot.picture.At(litX, litY)[c], shot.picture.At(plainX, plainY)[c] + 10) << "channel " << c;
}
