/*
 * Checks how a driver's version text, renderer name, limits and extension list turn into
 * GraphicsCaps. The first tests call parsing helpers on plain values. The next ones run the whole
 * detection against a synthetic driver: FillCapsFromFakeDriver loads entry points that answer from
 * the FakeDriver behind s_Driver, then returns the filled caps. The last ones start a real context
 * and compare the global caps with what that driver reports. Command line options take effect
 * while the code under test runs, so a test has to set them first and keep them in scope.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Platform/Shell/PhysicalMemory.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/ScopedCommandLine.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESTestContext.h"

namespace
{
// A synthetic driver: strings, integer limits and an extension list.
struct FakeDriver
{
    std::string vendor = "Fake Vendor";
    std::string renderer = "Fake Renderer";
    // Has text behind the version number, which the parser reports as the driver library string.
    std::string version = "OpenGL ES 2.0 fake-build 7";
    std::string extensions;
    // A limit that is not listed reads as 0, so a test lists just the ones it cares about.
    std::map<GLenum, GLint> integers;
};
// GL entry points are plain functions without a user pointer, so the driver they answer for has to
// be global. It is set only while FillCapsFromFakeDriver runs; calling the fakes outside it would
// go through null.
FakeDriver* s_Driver = nullptr;

// The returned pointer belongs to the driver's string and holds only while that string lives
// unchanged. A name other than these four gives null.
const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
{
    const std::string* text = name == GL_VENDOR ? &s_Driver->vendor : name == GL_RENDERER ? &s_Driver->renderer
                             : name == GL_VERSION ? &s_Driver->version : name == GL_EXTENSIONS ? &s_Driver->extensions : nullptr;
    return text != nullptr ? reinterpret_cast<const GLubyte*>(text->c_str()) : nullptr;
}
// Writes a single integer, so it cannot stand for queries that return several values.
void GL_APIENTRY FakeGetIntegerv(GLenum name, GLint* value)
{
    auto found = s_Driver->integers.find(name);
    *value = found != s_Driver->integers.end() ? found->second : 0;
}
// Other entry points resolve to null, so detection on the fake driver has to manage with strings
// and integers.
void* ResolveFakeDriver(const char* name)
{
    if (std::strcmp(name, "glGetString") == 0)
        return reinterpret_cast<void*>(&FakeGetString);
    if (std::strcmp(name, "glGetIntegerv") == 0)
        return reinterpret_cast<void*>(&FakeGetIntegerv);
    return nullptr;
}


GraphicsCaps FillCapsFromFakeDriver(FakeDriver& driver, int level)
{
    // Set before the entry points are loaded, because from then on the fakes may be called.
    s_Driver = &driver;
    ApiLayerGLES api;
    api.LoadEntryPoints(level, &ResolveFakeDriver);
    GraphicsCaps caps;
    InitGraphicsCapsGLES(api, caps, level);
    s_Driver = nullptr;
    // caps is a local that goes away on return. Putting the global pointer back on the global caps
    // makes sure it is not left on the local one.
    gGraphicsCapsGL = &gGraphicsCaps.gl;
    return caps;
}
}

TEST(GraphicsCapsGLESVersion, VersionStringsGiveMajorVersionDriverAndFixedText)
{
    struct Case { const char* version; int esMajor; const char* driver; const char* fixed; };
    // Text that starts with "OpenGL ES" and a version gives the major number, and what follows the
    // version is the driver. Runs of blanks between the words are accepted, while blanks inside
    // the driver text are kept. Other text has major version 0 and driver "n/a", and gets "OpenGL
    // " in front unless it already starts so. "OpenGLES 3.0" lacks the blank after OpenGL, so it
    // gets the prefix too.
    const Case cases[] = {
        {"OpenGL ES 3.0 Apple A8 GPU - 77.14", 3, "Apple A8 GPU - 77.14", "OpenGL ES 3.0 Apple A8 GPU - 77.14"},
        {"OpenGL ES 2.0", 2, "n/a", "OpenGL ES 2.0"},
        {"OpenGL  ES   3.2 Mesa  22.3.6", 3, "Mesa  22.3.6", "OpenGL  ES   3.2 Mesa  22.3.6"},
        {"4.6.0 NVIDIA 535.1", 0, "n/a", "OpenGL 4.6.0 NVIDIA 535.1"},
        {"OpenGL 4.1 Metal", 0, "n/a", "OpenGL 4.1 Metal"},
        {"", 0, "n/a", "OpenGL "},
        {"OpenGLES 3.0", 0, "n/a", "OpenGL OpenGLES 3.0"},
    };
    for (const Case& c : cases)
    {
        const GLVersionStringInfo info = ParseGLVersionString(c.version);
        EXPECT_EQ(info.esMajorVersion, c.esMajor) << c.version;
        EXPECT_EQ(info.driverLibraryString, c.driver) << c.version;
        EXPECT_EQ(info.fixedVersionString, c.fixed) << c.version;
    }
}

TEST(GraphicsCapsGLESVersion, VendorFlagsFromTheRendererStringAndPowerVRAlways)
{
    struct Case { const char* renderer; bool mali, adreno, tegra, intel, amd, vivante; };
    // The AMD flag hangs on "AMD" or "ATI" in the name: "Radeon RX 580" has neither and sets none
    // of the six flags.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, false, false, false, false},
        {"Mali-T760", true, false, false, false, false, false},
        {"Adreno (TM) 530", false, true, false, false, false, false},
        {"NVIDIA Tegra", false, false, true, false, false, false},
        {"Intel(R) HD Graphics", false, false, false, true, false, false},
        {"AMD Radeon", false, false, false, false, true, false},
        {"ATI Radeon HD", false, false, false, false, true, false},
        {"Radeon RX 580", false, false, false, false, false, false},
        {"Vivante GC2000", false, false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        GraphicsCapsGL gl;
        DetectGLVendorFlags(c.renderer, gl);
        // True for each renderer in the table, llvmpipe included, so this flag cannot be used to
        // tell a GPU apart.
        EXPECT_TRUE(gl.isPowerVR) << c.renderer;
        EXPECT_EQ(gl.isMali, c.mali) << c.renderer;
        EXPECT_EQ(gl.isAdreno, c.adreno) << c.renderer;
        EXPECT_EQ(gl.isTegra, c.tegra) << c.renderer;
        EXPECT_EQ(gl.isIntel, c.intel) << c.renderer;
        EXPECT_EQ(gl.isAMD, c.amd) << c.renderer;
        EXPECT_EQ(gl.isVivante, c.vivante) << c.renderer;
    }
    struct Memory { int physical; float video; };
    // The values fit a quarter of physical memory, rounded up to a power of two: 1500 / 4 = 375
    // gives 512, and 3000 / 4 = 750 gives 1024. Zero stays zero. Powers of two are exact in a
    // float, so comparing with EQ is fine.
    for (const Memory& m : {Memory{1024, 256.0f}, Memory{1500, 512.0f}, Memory{0, 0.0f}, Memory{3000, 1024.0f}})
        EXPECT_EQ(ComputeVideoMemoryMB(m.physical), m.video) << m.physical;
}

TEST(GraphicsCapsGLESFake, LimitsAreClampedToWhatTheDeviceTracks)
{
    FakeDriver driver;
    driver.version = "OpenGL ES 3.0 fake";
    // The first four limits lie above what the caps may hold: 16 attributes become 11, 48 texture
    // units 32, 12 color attachments 8, and 90 buffer bindings 64. The two sizes differ so that
    // the check can tell which one bounds render textures: the smaller, 2048.
    driver.integers = {{GL_MAX_VERTEX_ATTRIBS, 16}, {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 48}, {GL_MAX_COLOR_ATTACHMENTS, 12},
                       {GL_MAX_UNIFORM_BUFFER_BINDINGS, 90}, {GL_MAX_TEXTURE_SIZE, 4096}, {GL_MAX_RENDERBUFFER_SIZE, 2048},
                       {GL_MAJOR_VERSION, 3}, {GL_MINOR_VERSION, 0}};
    driver.renderer = "Adreno (TM) 430";
    LogCapture log;
    const GraphicsCaps caps = FillCapsFromFakeDriver(driver, kGLLevelES30);
    EXPECT_EQ(caps.gl.maxVertexAttribs, 11);
    EXPECT_EQ(caps.maxTexUnits, 32);
    // The driver lists no separate figure for this limit and would answer 0, so the 32 has to come
    // from elsewhere, such as the combined count.
    EXPECT_EQ(caps.maxTexImageUnits, 32);
    EXPECT_EQ(caps.maxMRTs, 8);
    EXPECT_EQ(caps.gl.maxUniformBufferBindings, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 2048);
    EXPECT_EQ(caps.shaderLevel, 40);
    EXPECT_TRUE(caps.gl.hasUniformBuffer);
    EXPECT_FALSE(caps.gl.useUniformBufferSkinning); // Adreno
    EXPECT_EQ(caps.gl.esMajorVersion, 3);
    // What is left of "OpenGL ES 3.0 fake" behind the version number.
    EXPECT_EQ(caps.driverLibraryString, "fake");
    // No extensions at all: only the failure line follows the driver lines.
    EXPECT_NE(log.Console().find("Renderer: Adreno (TM) 430\nVendor:   Fake Vendor\nVersion:  OpenGL ES 3.0 fake\nGLES:     3\nglGetString(GL_EXTENSIONS) - failure\n"),
              std::string::npos) << log.Console();
}

// A desktop context current where an OpenGL ES level is asked for (a window toolkit's own, made
// current on the engine's thread) reads as no OpenGL ES version, which the GPU check refuses.
TEST(GraphicsCapsGLESFake, ADesktopContextUnderAnOpenGLESLevelHasNoVersion)
{
    struct Case
    {
        const char* version;
        int level;
        int major;
    };
    for (const Case& c : {Case{"4.5 (Compatibility Profile) Mesa 22.3.6", kGLLevelES30, 0}, Case{"4.5 (Core Profile) Mesa 22.3.6", kGLLevelES20, 0},
                          Case{"OpenGL ES 3.2 Mesa 22.3.6", kGLLevelES30, 3}, Case{"OpenGL ES 2.0 fake", kGLLevelES20, 2}})
    {
        FakeDriver driver;
        driver.version = c.version;
        // These numbers also stay in place for the OpenGL ES 2.0 case, which still expects major
        // version 2. OpenGL ES 2 has no GL_MAJOR_VERSION query, so there the version must come
        // from the text.
        driver.integers = {{GL_MAJOR_VERSION, 4}, {GL_MINOR_VERSION, 5}};
        if (c.major == 3)
            driver.integers = {{GL_MAJOR_VERSION, 3}, {GL_MINOR_VERSION, 2}};
        LogCapture log;
        const GraphicsCaps caps = FillCapsFromFakeDriver(driver, c.level);
        EXPECT_EQ(caps.gl.majorVersion, c.major) << c.version;
        // The message has to appear exactly when the major version is 0, so a real OpenGL ES
        // context must not log it.
        EXPECT_EQ(log.Console().find("the current context is not an OpenGL ES context") != std::string::npos, c.major == 0) << c.version;
    }
}

TEST(GraphicsCapsGLESFake, ForceClampedAndNoExtensionsGiveWhatTheLevelAloneGrants)
{
    FakeDriver driver;
    driver.extensions = "GL_OES_texture_3D GL_EXT_draw_instanced GL_OES_depth24 GL_EXT_sRGB GL_OES_packed_depth_stencil GL_OES_texture_npot "
                        "GL_EXT_map_buffer_range GL_EXT_texture_compression_s3tc GL_OES_depth_texture";
    struct Case { const char* option; bool extensionsCount; bool clamped; };
    // Three runs over the same driver: no option, clamping, and extensions ignored. Only the first
    // grants everything checked below.
    for (const Case& c : {Case{nullptr, true, false}, Case{"-force-clamped", true, true}, Case{"-no-extensions", false, false}})
    {
        std::vector<const char*> arguments = {"tests"};
        if (c.option != nullptr)
            arguments.push_back(c.option);
        // Has to live until the caps are filled, as the options are looked up during detection. It
        // ends with the loop step, so the next case starts from its own arguments.
        ScopedCommandLine commandLine(arguments);
        const GraphicsCaps caps = FillCapsFromFakeDriver(driver, kGLLevelES20);
        // Clamping and ignoring extensions both take these flags away, so one value serves the
        // first group of checks. In the "-force-clamped" run granted is false while
        // extensionsCount is true, which is what separates the two groups.
        const bool granted = c.extensionsCount && !c.clamped;
        EXPECT_EQ(caps.gl.forceClamped, c.clamped) << c.option;
        // Flags that clamping turns off, and flags that only "no-extensions" does.
        EXPECT_EQ(caps.hasInstancing, granted) << c.option;
        EXPECT_EQ(caps.gl.hasSRGB, granted) << c.option;
        // Not a plain flag: it falls back to 1 without the extension and does not drop to 0.
        EXPECT_EQ(caps.npotSupport, granted ? 2 : 1) << c.option;
        EXPECT_EQ(caps.gl.hasMapBufferRange, granted) << c.option;
        EXPECT_EQ(caps.supportsTextureFormat[10], granted) << c.option;
        EXPECT_EQ(caps.has3DTexture, c.extensionsCount) << c.option;
        EXPECT_EQ(caps.gl.hasDepth24, c.extensionsCount) << c.option;
        EXPECT_EQ(caps.hasPackedDepthStencil, c.extensionsCount) << c.option;
        EXPECT_EQ(caps.hasDepthTexture, c.extensionsCount) << c.option;
        EXPECT_EQ(caps.shaderLevel, 30);
        EXPECT_TRUE(caps.isES20);
    }
}

class GraphicsCapsMesa : public GLESContextTest
{
};

TEST_F(GraphicsCapsMesa, OpenGLES3CapabilitiesAndTheLoggedDriverLines)
{
    // Must exist before StartLayer, because the driver lines are logged while the layer starts.
    LogCapture log;
    StartLayer(3, kGLLevelES30);
    const GraphicsCaps& caps = gGraphicsCaps;
    // The expected text is read from the running driver, so the test does not depend on which
    // driver that is.
    const std::string renderer = reinterpret_cast<const char*>(GLES_CALL(*m_Api, glGetString)(GL_RENDERER));
    const std::string version = reinterpret_cast<const char*>(GLES_CALL(*m_Api, glGetString)(GL_VERSION));
    EXPECT_EQ(caps.rendererString, renderer);
    EXPECT_EQ(caps.driverVersionString, version);
    // The version text of an OpenGL ES context already starts with "OpenGL", so nothing is put in
    // front of it.
    EXPECT_EQ(caps.fixedVersionString, version);
    EXPECT_EQ(caps.gl.esMajorVersion, 3);
    const std::string expected = "Renderer: " + renderer + "\nVendor:   " + caps.vendorString + "\nVersion:  " + version + "\nGLES:     3\n";
    EXPECT_NE(log.Console().find(expected), std::string::npos) << log.Console();
    EXPECT_NE(log.Console().find("GL_EXT_"), std::string::npos); // the extension list follows
    EXPECT_EQ(caps.shaderLevel, 40);
    EXPECT_TRUE(caps.usesOpenGLES);
    EXPECT_TRUE(caps.usesOpenGLConventions);
    EXPECT_TRUE(caps.gl.isPowerVR);
    EXPECT_FALSE(caps.clearRespectsViewport);
    EXPECT_FALSE(caps.hasSRGBReadWrite);
    // Limits that vary with the driver are only checked against their bounds: the same caps of 11
    // and 32 as with the fake driver.
    EXPECT_LE(caps.gl.maxVertexAttribs, 11);
    EXPECT_LE(caps.maxTexUnits, 32);
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_TRUE(caps.gl.hasReadDrawFramebuffers);
    EXPECT_TRUE(caps.gl.hasUniformBuffer);
    EXPECT_TRUE(caps.hasTransformFeedback);
    EXPECT_TRUE(caps.hasGPUSkinning);
    EXPECT_EQ(caps.gl.copyBufferKind, 2);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB32]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatR8]);
    EXPECT_EQ(caps.gl.backBufferFormat, kRTFormatARGB32);
    // Computed from this machine's memory through the same function, so the test holds on machines
    // of different sizes.
    EXPECT_EQ(caps.videoMemoryMB, ComputeVideoMemoryMB(plat::GetPhysicalMemoryMB()));
    // The global pointers must lead to the caps and the layer just started, as other code reaches
    // them through these.
    EXPECT_EQ(gGraphicsCapsGL, &gGraphicsCaps.gl);
    EXPECT_EQ(GetCurrentApiLayerGLES(), m_Api.get());
}

TEST_F(GraphicsCapsMesa, OpenGLES2LevelReadsTheExtensionText)
{
    StartLayer(2, kGLLevelES20);
    const GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_TRUE(caps.isES20);
    EXPECT_FALSE(caps.hasGPUSkinning) << "no transform feedback on OpenGL ES 2";
    EXPECT_EQ(caps.gl.majorVersion, 2);
    EXPECT_EQ(caps.gl.halfFloatType, 0x8D61u);
    // Blanks are added at both ends so that the name also matches as the first or last in the
    // list, and so that a longer name starting the same way does not match. The result follows the
    // driver, and the checks below hold whether or not it has the extension.
    const bool listed = std::string(" ") .append(m_Api->GetExtensionsString()).append(" ").find(" GL_OES_texture_3D ") != std::string::npos;
    EXPECT_EQ(m_Api->HasExtension("GL_OES_texture_3D"), listed);
    EXPECT_FALSE(m_Api->HasExtension("GL_OES_texture")); // a prefix of a listed name is not a match
    EXPECT_EQ(caps.has3DTexture, listed);
    {
        // The layer was started without this option, and the answer still turns false.
        // HasExtension therefore heeds the command line at the time of the call and not only at
        // startup.
        ScopedCommandLine commandLine({"tests", "-no-extensions"});
        EXPECT_FALSE(m_Api->HasExtension("GL_OES_texture_3D"));
    }
}
