/*
 * Takes a plain picture of the sample scene once for the whole suite, then a further picture for
 * every effect script under test. The plain picture becomes a float image, small helpers replay
 * the effect's arithmetic on it, and the result serves as the reference for the picture the player
 * drew. Effects with several passes go through Pass, which rounds to eight bits after each one, so
 * the reference loses precision where the effect does. Effects that work pixel by pixel, the
 * fisheye and the fog are judged only where the plain picture is flat. Tests pair a limit on the
 * error with a minimum count of pixels, so that an effect that did nothing, or a check that
 * skipped everything, does not pass.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"

// The app's image effects on the sample scene's camera as the player runs them on Mesa: each
// picture is compared with the same passes done on the CPU over the picture without the effect.
namespace
{
// An image of 0..1 floats, row 0 at the bottom as frames are read back.
struct FloatImage
{
    int width = 0;
    int height = 0;
    std::vector<float> rgba;

    FloatImage(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0.0f) {}
    // Rows are stored one after another with four floats a pixel: in an image 10 wide, (3, 2)
    // starts at float (2 * 10 + 3) * 4 = 92. Nothing is range checked, so callers clamp or stay
    // inside the loops' bounds.
    float* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const float* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Expects four bytes a pixel in the picture. Compare multiplies by 255 and rounds, so a value that
// is only converted comes back as the byte it was.
FloatImage FromPicture(const ProgramPicture& picture)
{
    FloatImage image(picture.width, picture.height);
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = float(picture.pixels[i]) / 255.0f;
    return image;
}

// A clamped bilinear sample at texture coordinates (u, v).
void Sample(const FloatImage& image, float u, float v, float* out)
{
    // Texel centres lie at half texels, hence the 0.5: in an image 4 wide, u = 0.375 gives x = 1
    // and reads texel 1 alone, while u = 0.5 gives 1.5 and mixes texels 1 and 2 equally.
    const float x = u * float(image.width) - 0.5f;
    const float y = v * float(image.height) - 0.5f;
    // Floor rather than a plain cast, which rounds towards zero: at u = 0, x is -0.5 and must give
    // texel -1 with a fraction of 0.5, not texel 0 with a negative one.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    // Clamping each texel index repeats the border, so taps beyond the edge, which the blurs make
    // near it, read the outermost texel.
    const auto texel = [&](int tx, int ty) { return image.At(std::clamp(tx, 0, image.width - 1), std::clamp(ty, 0, image.height - 1)); };
    for (int c = 0; c < 4; ++c)
    {
        const float bottom = texel(x0, y0)[c] * (1.0f - fx) + texel(x0 + 1, y0)[c] * fx;
        const float top = texel(x0, y0 + 1)[c] * (1.0f - fx) + texel(x0 + 1, y0 + 1)[c] * fx;
        out[c] = bottom * (1.0f - fy) + top * fy;
    }
}

// One pass into a target of that size: the shader's function of the texture coordinates, stored
// as eight bits a channel as the pool's textures hold it.
FloatImage Pass(int width, int height, const std::function<void(float u, float v, float* out)>& shade)
{
    // The target is a separate image, so the function may read the very image that the caller then
    // replaces with the result.
    FloatImage target(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float* out = target.At(x, y);
            // The function gets the coordinates of the pixel's centre, as a fragment shader does;
            // with equal sizes a Sample there returns the source texel itself.
            shade((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), out);
            // The clamp is what makes sums saturate: 0.9 + 0.3 is stored as 1. The rounding turns
            // 0.5 into 128 / 255, and the next pass starts from that.
            for (int c = 0; c < 4; ++c)
                out[c] = std::round(std::clamp(out[c], 0.0f, 1.0f) * 255.0f) / 255.0f;
        }
    return target;
}

// Averages four bilinear taps placed `reach` source texels from the pixel's centre on both axes.
// For sizes that divide evenly, halving with a reach of 0.5 hits the centres of a 2x2 block, and
// quartering with a reach of 1 puts each tap between four texels, so the whole 4x4 block counts
// equally.
FloatImage Reduce(const FloatImage& source, int width, int height, float reach)
{
    const float dx = reach / float(source.width);
    const float dy = reach / float(source.height);
    return Pass(width, height, [&](float u, float v, float* out) {
        float tap[4];
        std::fill(out, out + 4, 0.0f);
        for (const float sx : {-dx, dx})
            for (const float sy : {-dy, dy})
            {
                Sample(source, u + sx, v + sy, tap);
                for (int c = 0; c < 4; ++c)
                    out[c] += tap[c] * 0.25f;
            }
    });
}

// The seven-tap Gaussian of the blur shaders, steps of `step` texels along one axis.
FloatImage SeparableBlur(const FloatImage& source, float step, bool vertical)
{
    // The centre weight, then one for each pair of taps at equal distance. They add up to one,
    // 0.324 + 2 * (0.232 + 0.0855 + 0.0205), so flat areas keep their brightness.
    static const float kWeights[4] = {0.324f, 0.232f, 0.0855f, 0.0205f};
    // Only one of the two offsets is non-zero, so a full blur takes two calls. With a step of 1.5
    // the taps lie 1.5, 3 and 4.5 texels out, and those at half texels mix two neighbours.
    const float du = vertical ? 0.0f : step / float(source.width);
    const float dv = vertical ? step / float(source.height) : 0.0f;
    return Pass(source.width, source.height, [&](float u, float v, float* out) {
        float tap[4];
        Sample(source, u, v, tap);
        for (int c = 0; c < 4; ++c)
            out[c] = tap[c] * kWeights[0];
        for (int i = 1; i < 4; ++i)
            for (const float side : {-1.0f, 1.0f})
            {
                Sample(source, u + side * du * float(i), v + side * dv * float(i), tap);
                for (int c = 0; c < 4; ++c)
                    out[c] += tap[c] * kWeights[i];
            }
    });
}

// The stretching is done by the bilinear sample alone: at a larger target size the pixel centres
// fall between source texels and blend them.
FloatImage Upsample(const FloatImage& source, int width, int height)
{
    return Pass(width, height, [&](float u, float v, float* out) { Sample(source, u, v, out); });
}

// How the picture compares with the reference inside a margin: the largest channel difference
// and how many pixels differ from the plain picture by more than a tenth (what the effect changed).
struct Comparison
{
    int largestDifference = 0;
    int changedPixels = 0;
    // Where the largest difference is, for the failure message.
    std::string worst;
};

// Whether the plain picture is flat around the pixel (within six levels).
bool FlatAround(const ProgramPicture& plain, int x, int y)
{
    // Neighbours are compared with the centre and not with each other, so two of them may differ
    // by up to twelve levels. At the picture's border the clamp compares the pixel with itself or
    // with others on the edge.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const uint8_t* p = plain.At(std::clamp(x + dx, 0, plain.width - 1), std::clamp(y + dy, 0, plain.height - 1));
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(plain.At(x, y)[c])) > 6)
                    return false;
        }
    return true;
}

// All three images must have the same size, as the picture's coordinates index the others; the
// tests assert the size first. `plain` is only the baseline for what changed and for flatness, so
// it need not be what the reference was made from. Alpha is not compared.
Comparison Compare(const ProgramPicture& picture, const FloatImage& reference, const ProgramPicture& plain, int margin, bool flatOnly = false)
{
    Comparison result;
    for (int y = margin; y < picture.height - margin; ++y)
        for (int x = margin; x < picture.width - margin; ++x)
        {
            // A skipped pixel counts neither towards the difference nor towards the changed ones,
            // so a limit on the difference alone would hold if every pixel were skipped.
            if (flatOnly && !FlatAround(plain, x, y))
                continue;
            bool changed = false;
            for (int c = 0; c < 3; ++c)
            {
                const int expected = int(std::round(reference.At(x, y)[c] * 255.0f));
                const int difference = std::abs(int(picture.At(x, y)[c]) - expected);
                if (difference > result.largestDifference)
                {
                    result.largestDifference = difference;
                    result.worst = "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) + ": " +
                                   std::to_string(int(picture.At(x, y)[c])) + " for " + std::to_string(expected) + " (without the effect " +
                                   std::to_string(int(plain.At(x, y)[c])) + ")";
                }
                // Gathered over the channels, so a pixel counts once however many of them moved.
                changed = changed || std::abs(int(picture.At(x, y)[c]) - int(plain.At(x, y)[c])) > 25;
            }
            result.changedPixels += changed ? 1 : 0;
        }
    return result;
}

// Extra options go after the script's class name, and without any only a space follows it. The
// class is looked for in the test scripts' assembly, so it must be the name of a script there.
SampleShot ShotWithEffect(const char* scriptClass, const std::string& moreWriterOptions = std::string())
{
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_ARKIT_ASSEMBLY_PATH + "' -assembly '" + ORLEN_APP_SCRIPTS_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH + "' -script OrlenMonoTestScripts.dll OrlenTests " + scriptClass;
    return TakeSampleShot(options + " " + moreWriterOptions);
}

// Shares one plain picture between the tests, since it is the same for all of them. Plain() is
// valid only between the suite's set-up and tear-down, and the tests must leave the picture as it
// is.
class SampleImageEffects : public testing::Test
{
protected:
    static void SetUpTestSuite() { gPlain = new SampleShot(TakeSampleShot(std::string())); }
    static void TearDownTestSuite()
    {
        delete gPlain;
        gPlain = nullptr;
    }
    static const ProgramPicture& Plain() { return gPlain->picture; }

    static SampleShot* gPlain;
};
SampleShot* SampleImageEffects::gPlain = nullptr;
} // namespace

TEST_F(SampleImageEffects, TheOptimisedBlurMatchesItsPassesDoneOnTheCPU)
{
    const SampleShot shot = ShotWithEffect("PlayerBlurOptimizedScript");
    ExpectCleanLog(shot.run);
    ASSERT_EQ(shot.picture.width, Plain().width);
    ASSERT_EQ(shot.picture.height, Plain().height);
    // The sizes had to be asserted before this point: the reference gets the plain picture's size,
    // while Compare walks the shot's.
    const FloatImage source = FromPicture(Plain());
    // Half size, then two pass pairs of 1.5 and 2.5 texels, then the copy back to the screen.
    FloatImage blurred = Reduce(source, source.width >> 1, source.height >> 1, 0.5f);
    // Vertical before horizontal, and the second pair works on the first one's result. As every
    // pass rounds, another order could give slightly different bytes.
    for (const float step : {1.5f, 2.5f})
        blurred = SeparableBlur(SeparableBlur(blurred, step, true), step, false);
    const FloatImage reference = Upsample(blurred, source.width, source.height);
    const Comparison result = Compare(shot.picture, reference, Plain(), 4);
    EXPECT_LE(result.largestDifference, 6) << result.worst;
    // Counted against the plain picture, so a blur that never ran would give zero here even where
    // the reference is close to the plain picture.
    EXPECT_GT(result.changedPixels, 50) << "the cube's edges are softened";
}

TEST_F(SampleImageEffects, TheFastBloomAddsTheBlurredBrightPartsToThePicture)
{
    const SampleShot shot = ShotWithEffect("PlayerBloomOptimizedScript");
    ExpectCleanLog(shot.run);
    ASSERT_EQ(shot.picture.width, Plain().width);
    const FloatImage source = FromPicture(Plain());
    // A quarter-size bright pass (cut 0.25, strength 0.75), one pass pair of half a texel, added.
    FloatImage bloom = Reduce(source, source.width / 4, source.height / 4, 1.0f);
    // The lambda reads `bloom` while Pass fills a new image; the assignment happens only after the
    // last pixel. A channel of 0.65 becomes (0.65 - 0.25) * 0.75 = 0.3, and one of 0.25 or less
    // becomes zero and adds no glow.
    bloom = Pass(bloom.width, bloom.height, [&](float u, float v, float* out) {
        Sample(bloom, u, v, out);
        for (int c = 0; c < 4; ++c)
            out[c] = std::max(out[c] - 0.25f, 0.0f) * 0.75f;
    });
    bloom = SeparableBlur(SeparableBlur(bloom, 0.5f, true), 0.5f, false);
    // The glow is still a quarter of the size here and is enlarged by the sampling itself. Sums
    // above one are clamped by Pass.
    const FloatImage reference = Pass(source.width, source.height, [&](float u, float v, float* out) {
        float glow[4];
        Sample(source, u, v, out);
        Sample(bloom, u, v, glow);
        for (int c = 0; c < 4; ++c)
            out[c] += glow[c];
    });
    const Comparison result = Compare(shot.picture, reference, Plain(), 4);
    EXPECT_LE(result.largestDifference, 6) << result.worst;
    EXPECT_GT(result.changedPixels, 50) << "the lit faces glow";
}

// The identity volume passes the camera's picture through; that picture is the inverting volume's
// input pixel for pixel. The camera draws into a texture stored upside down while the plain picture
// is drawn straight, so pixels on the cube's outline may be covered a little differently: the
// pass-through is compared with the plain picture where it is flat only.
TEST_F(SampleImageEffects, TheIdentityLookupPassesThePictureThroughAndAnInvertingOneInvertsIt)
{
    const SampleShot identity = ShotWithEffect("PlayerIdentityLookupScript");
    ExpectCleanLog(identity.run);
    ASSERT_EQ(identity.picture.width, Plain().width);
    const Comparison passed = Compare(identity.picture, FromPicture(Plain()), Plain(), 0, true);
    EXPECT_LE(passed.largestDifference, 2) << passed.worst;

    const SampleShot inverted = ShotWithEffect("PlayerInvertingLookupScript");
    ExpectCleanLog(inverted.run);
    ASSERT_EQ(inverted.picture.width, Plain().width);
    // Built from the identity shot rather than the plain one, so both sides share the same
    // coverage along the outline and every pixel can be compared.
    FloatImage reference = FromPicture(identity.picture);
    for (float& value : reference.rgba)
        value = 1.0f - value;
    // The identity picture is also the baseline for changed pixels. Values near the middle hardly
    // move when inverted, 120 becoming 135, so a pixel with all its channels there is not counted.
    const Comparison result = Compare(inverted.picture, reference, identity.picture, 0);
    EXPECT_LE(result.largestDifference, 3) << result.worst;
    EXPECT_GT(result.changedPixels, Plain().width * Plain().height / 2) << "nearly every pixel inverts";
}

// Recomputes the edge decision for each pixel from the plain picture, then expects either the
// average of five pixels or the pixel unchanged.
TEST_F(SampleImageEffects, EdgeBlendingAveragesAcrossEdgesOnlyAndTheRestStays)
{
    const SampleShot shot = ShotWithEffect("PlayerEdgeBlendScript");
    ExpectCleanLog(shot.run);
    ASSERT_EQ(shot.picture.width, Plain().width);
    const ProgramPicture& plain = Plain();
    const auto luma = [&](int x, int y) {
        const uint8_t* p = plain.At(std::clamp(x, 0, plain.width - 1), std::clamp(y, 0, plain.height - 1));
        return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
    };
    int blended = 0;
    int checked = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
        {
            // The pixel and its four direct neighbours; diagonal ones play no part. Beyond the
            // border the clamp repeats the edge pixel, which adds no contrast.
            const float values[5] = {luma(x, y), luma(x + 1, y), luma(x - 1, y), luma(x, y + 1), luma(x, y - 1)};
            const float range = *std::max_element(values, values + 5) - *std::min_element(values, values + 5);
            // Near the threshold the GPU's rounding may decide either way.
            if (std::abs(range - 0.125f) < 0.01f)
                continue;
            const bool edge = range > 0.125f;
            blended += edge ? 1 : 0;
            for (int c = 0; c < 3; ++c)
            {
                float expected = plain.At(x, y)[c];
                if (edge)
                {
                    expected = 0.0f;
                    // Five equal weights of 0.2: a pixel of 200 among four neighbours of 100 is
                    // expected to become 120.
                    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        expected += plain.At(std::clamp(x + dx, 0, plain.width - 1), std::clamp(y + dy, 0, plain.height - 1))[c] * 0.2f;
                }
                EXPECT_NEAR(shot.picture.At(x, y)[c], expected, 2.0f) << "pixel " << x << "," << y << " channel " << c;
                ++checked;
            }
            // Stops at the first bad pixel, as a wrong effect would otherwise report thousands of
            // them.
            if (testing::Test::HasFailure())
                return;
        }
    EXPECT_GT(blended, 20) << "the cube's outline is an edge";
    // Three checks are made for each pixel, so this asks that more than two thirds of the pixels
    // were not skipped as too near the threshold.
    EXPECT_GT(checked, plain.width * plain.height * 2);
}

// The per-pixel effects against the same arithmetic on the CPU where the plain picture is flat.
namespace
{
// Does not go through Pass, so results are neither clamped nor rounded here; Compare rounds them,
// and a function that can exceed one must limit itself. Functions may leave alpha unwritten: it
// stays zero and is not compared.
FloatImage PerPixel(const ProgramPicture& plain, const std::function<void(const float* in, float* out)>& shade)
{
    FloatImage source = FromPicture(plain);
    FloatImage reference(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            shade(source.At(x, y), reference.At(x, y));
    return reference;
}

// The weights add up to one, so a grey pixel keeps its value. Takes 0..1 floats, like the
// functions in the table below.
float Luma(const float* c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }
} // namespace

TEST_F(SampleImageEffects, GrayscaleSepiaOverlayAndTheFixedToneCurvesMapEachPixel)
{
    struct Case
    {
        const char* script;
        std::function<void(const float* in, float* out)> shade;
    };
    const Case cases[] = {
        {"PlayerGrayscaleScript", [](const float* in, float* out) { std::fill(out, out + 3, Luma(in)); }},
        {"PlayerSepiaScript",
         [](const float* in, float* out) {
             const float tint[3] = {1.191f, 0.989f, 0.696f};
             // The red tint is above one, so bright pixels need the limit: white would give 1.191,
             // an expected byte of 304 that no picture can hold.
             for (int c = 0; c < 3; ++c)
                 out[c] = std::min(Luma(in) * tint[c], 1.0f);
         }},
        {"PlayerOverlayScript",
         [](const float* in, float* out) {
             const float overlay[3] = {0.5f, 1.0f, 0.25f};
             for (int c = 0; c < 3; ++c)
                 out[c] = in[c] * overlay[c];
         }},
        // The fixed tone curves at the exposure of 1.5 (the photographic curve takes half of it).
        {"PlayerHyperbolicToneScript",
         [](const float* in, float* out) {
             // A full channel gives 1.5 / 2 = 0.75 here, against 1.5 / 2.5 = 0.6 on the next
             // curve.
             for (int c = 0; c < 3; ++c)
                 out[c] = in[c] * 1.5f / (in[c] * 1.5f + 0.5f);
         }},
        {"PlayerReinhardToneScript",
         [](const float* in, float* out) {
             for (int c = 0; c < 3; ++c)
                 out[c] = in[c] * 1.5f / (1.0f + in[c] * 1.5f);
         }},
        {"PlayerFilmicToneScript",
         [](const float* in, float* out) {
             for (int c = 0; c < 3; ++c)
             {
                 // Without the limit, inputs near black would turn negative. At zero the curve
                 // gives 0 / 0.06, so black stays black.
                 const float x = std::max(0.0f, in[c] * 1.5f - 0.004f);
                 out[c] = x * (6.2f * x + 0.5f) / (x * (6.2f * x + 1.7f) + 0.06f);
             }
         }},
        {"PlayerPhotographicToneScript",
         [](const float* in, float* out) {
             // The exponent's 0.75 is the halved exposure: a full channel gives 1 - 2^-0.75, about
             // 0.405.
             for (int c = 0; c < 3; ++c)
                 out[c] = 1.0f - std::exp2(-0.75f * in[c]);
         }},
    };
    for (const Case& row : cases)
    {
        // All rows share the same assertions, so the trace tells which script failed. A wrong
        // width ends the whole test, and the rows after it do not run.
        SCOPED_TRACE(row.script);
        const SampleShot shot = ShotWithEffect(row.script);
        ExpectCleanLog(shot.run);
        ASSERT_EQ(shot.picture.width, Plain().width);
        const Comparison result = Compare(shot.picture, PerPixel(Plain(), row.shade), Plain(), 0, true);
        EXPECT_LE(result.largestDifference, 3) << result.worst;
        EXPECT_GT(result.changedPixels, 100) << "the effect changed the picture";
    }
}

TEST_F(SampleImageEffects, TheFisheyePullsThePictureInFromItsCentre)
{
    const SampleShot shot = ShotWithEffect("PlayerFisheyeScript");
    ExpectCleanLog(shot.run);
    ASSERT_EQ(shot.picture.width, Plain().width);
    const FloatImage source = FromPicture(Plain());
    const float aspect = float(source.width) / float(source.height);
    // Both axes share the factor 0.5 * 0.15625, and the horizontal one is also scaled by the
    // aspect ratio.
    const float intensity[2] = {0.5f * aspect * 0.15625f, 0.5f * 0.15625f};
    int compared = 0;
    int largest = 0;
    for (int y = 0; y < source.height; y += 3)
        for (int x = 0; x < source.width; x += 3)
        {
            const float u = (float(x) + 0.5f) / float(source.width);
            const float v = (float(y) + 0.5f) / float(source.height);
            const float du = u - 0.5f;
            const float dv = v - 0.5f;
            const float r2 = du * du + dv * dv;
            // The shift grows with the cube of the distance from the centre, which itself stays
            // put. At the middle of the top edge dv is 0.5 and r2 is 0.25, so v = 1 reads from 1 -
            // 0.5 * 0.25 * 0.625, about 0.922.
            const float su = u - du * r2 * intensity[0] * 8.0f;
            const float sv = v - dv * r2 * intensity[1] * 8.0f;
            // Flatness is tested where the colour is read, not where it is drawn, since that is
            // where a small offset would change the result. The clamp keeps the 3x3 neighbourhood
            // inside the picture.
            const int sx = std::clamp(int(su * float(source.width)), 1, source.width - 2);
            const int sy = std::clamp(int(sv * float(source.height)), 1, source.height - 2);
            if (!FlatAround(Plain(), sx, sy))
                continue;
            float expected[4];
            Sample(source, su, sv, expected);
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(shot.picture.At(x, y)[c]) - int(std::round(expected[c] * 255.0f))));
            ++compared;
        }
    EXPECT_LE(largest, 3);
    // Only every third pixel of every third row is visited, a ninth of them all, so a twentieth of
    // the picture means a little under half of those visited.
    EXPECT_GT(compared, source.width * source.height / 20);
}

// Linear fog from 2 to 6 over the cube, whose visible faces lie 3.3 to 4.3 from the camera: every
// cube pixel moves towards the fog colour (the render settings' grey) by one factor in all its
// channels, within the range of those distances; the clear colour behind it is a far pixel and stays.
TEST_F(SampleImageEffects, DistanceFogBlendsTheCubeTowardsTheFogColourByItsDistance)
{
    const SampleShot shot = ShotWithEffect("PlayerDistanceFogScript", "-fog");
    ExpectCleanLog(shot.run);
    ASSERT_EQ(shot.picture.width, Plain().width);
    const ProgramPicture& plain = Plain();
    int background = 0;
    int fogged = 0;
    for (int y = 0; y < plain.height; y += 2)
        for (int x = 0; x < plain.width; x += 2)
        {
            if (!FlatAround(plain, x, y))
                continue;
            const uint8_t* in = plain.At(x, y);
            const uint8_t* out = shot.picture.At(x, y);
            bool isBackground = true;
            // All three channels must match the clear colour to within one level; a single one
            // that differs makes it a cube pixel.
            for (int c = 0; c < 3; ++c)
                isBackground = isBackground && std::abs(int(in[c]) - ToByte(SampleScene::kFirstScene.clearColor[c])) <= 1;
            if (isBackground)
            {
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(out[c], in[c], 2) << "a far pixel " << x << "," << y;
                ++background;
                continue;
            }
            std::vector<float> factors;
            // Solves out = 128 + factor * (in - 128) for the factor: 208 fogged to 176 gives 48 /
            // 80 = 0.6. Channels within 40 levels of the fog's grey are left out, as the division
            // would magnify rounding there or divide by zero.
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(in[c]) - 128) > 40)
                    factors.push_back(float(int(out[c]) - 128) / float(int(in[c]) - 128));
            // A pixel whose channels are all close to the grey tells nothing about the factor, and
            // factors[0] below needs at least one entry.
            if (factors.empty())
                continue;
            for (float factor : factors)
            {
                // The factor is (6 - distance) / 4, so 3.3 gives 0.675 and 4.3 gives 0.425; the
                // limits leave some room around both.
                EXPECT_GE(factor, 0.35f) << "pixel " << x << "," << y;
                EXPECT_LE(factor, 0.8f) << "pixel " << x << "," << y;
                EXPECT_NEAR(factor, factors[0], 0.08f) << "one factor for every channel at " << x << "," << y;
            }
            ++fogged;
            if (testing::Test::HasFailure())
                return;
        }
    // Both kinds of pixel must really have been seen, or the checks above could pass without
    // having tested anything.
    EXPECT_GT(background, 1000);
    EXPECT_GT(fogged, 100);
}

