/*
 * Fills a GraphicsCaps record from the current GL context, using the GL level, the driver strings,
 * the extension list and integer limits. InitGraphicsCapsGLES builds one probe and runs its
 * sections in a fixed order, because later sections read fields that earlier ones set. Many
 * decisions share one pattern: a level that guarantees the feature answers yes, then a clamped run
 * answers no, and otherwise an extension decides. The helper functions outside the probe take the
 * level, and where needed the clamped flag, as arguments.
 */
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Platform/Shell/PhysicalMemory.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
// Texture-format numbers the capabilities decide.
enum CapsTextureFormat
{
    // These numbers index caps.supportsTextureFormat directly. Each First and Last pair is an
    // inclusive range meant for SetFormats, so the formats between them must stay consecutive.
    kCapsTexARGB4444 = 2, kCapsTexARGB32 = 5, kCapsTexARGBFloat = 6, kCapsTexBGR24 = 8, kCapsTexR16 = 9,
    kCapsTexDXT1 = 10, kCapsTexDXT3 = 11, kCapsTexDXT5 = 12, kCapsTexBGRA32 = 14, kCapsTexRHalf = 15, kCapsTexRGHalf = 16,
    kCapsTexRGBAHalf = 17, kCapsTexRFloat = 18, kCapsTexRGFloat = 19, kCapsTexRGBAFloat = 20,
    kCapsTexPVRTCFirst = 30, kCapsTexPVRTCLast = 33, kCapsTexETCRGB4 = 34, kCapsTexATCFirst = 35, kCapsTexATCLast = 36,
    kCapsTexETC2First = 41, kCapsTexETC2Last = 47, kCapsTexASTCFirst = 48, kCapsTexASTCLast = 59,
};

// The names are alternatives: one hit is enough, and an empty list gives false. Where a feature
// needs several extensions together, the callers join separate calls with &&.
bool AnyExtension(const ApiLayerGLES& api, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (api.HasExtension(name))
            return true;
    return false;
}

// Both ends are included. The test relies on the level constants rising with the version inside
// each family.
bool InLevels(int level, int first, int last) { return level >= first && level <= last; }

int ReadBackBufferFormat(const ApiLayerGLES& api, int level)
{
    // Levels outside this range report 0 and leave the framebuffer unqueried.
    if (level < kGLLevelES20 || level > 5)
        return 0;
    GLint bits[10];
    api.QueryFramebufferBits(bits);
    // Only the exact sizes 5, 6, 5 in the first three entries select RGB565. Anything else, such
    // as 8, 8, 8, counts as ARGB32.
    return bits[0] == 5 && bits[1] == 6 && bits[2] == 5 ? kRTFormatRGB565 : kRTFormatARGB32;
}

// Both ends are set: the ETC2 range 41 to 47 covers seven entries.
void SetFormats(GraphicsCaps& caps, int first, int last, bool value)
{
    for (int format = first; format <= last; ++format)
        caps.supportsTextureFormat[format] = value;
}
}

GLVersionStringInfo ParseGLVersionString(const char* version)
{
    GLVersionStringInfo info;
    const std::string text = version != nullptr ? version : "";
    std::vector<std::string> pieces;
    size_t position = 0;
    while (position < text.size() && pieces.size() < 4)
    {
        // Runs of spaces count as one separator. If only spaces are left the loop ends, so no
        // empty piece is stored.
        while (position < text.size() && text[position] == ' ')
            ++position;
        if (position >= text.size())
            break;
        // The driver part may hold spaces of its own, so it is taken whole and not split further.
        if (pieces.size() == 3)
        {
            pieces.push_back(text.substr(position));
            break;
        }
        const size_t end = text.find(' ', position);
        pieces.push_back(text.substr(position, end == std::string::npos ? std::string::npos : end - position));
        position = end == std::string::npos ? text.size() : end;
    }
    if (pieces.size() >= 3 && pieces[0] == "OpenGL" && pieces[1] == "ES")
    {
        // atoi stops at the dot, so "3.2" gives 3. A piece that does not start with a number gives
        // 0, which InitVersionsAndShaderLevel treats as no OpenGL ES context.
        info.esMajorVersion = std::atoi(pieces[2].c_str());
        if (pieces.size() == 4)
            info.driverLibraryString = pieces[3];
    }
    info.fixedVersionString = !pieces.empty() && pieces[0] == "OpenGL" ? text : "OpenGL " + text;
    return info;
}

// Looks for each word anywhere in the renderer text, with case respected, so more than one flag
// can be set. Null finds nothing. Later sections branch on these flags for depth textures, read
// formats, ETC2 and skinning, so this must run before them.
void DetectGLVendorFlags(const char* renderer, GraphicsCapsGL& gl)
{
    const std::string text = renderer != nullptr ? renderer : "";
    auto contains = [&](const char* word) { return text.find(word) != std::string::npos; };
    gl.isPowerVR = contains("PowerVR");
    gl.isMali = contains("Mali");
    gl.isAdreno = contains("Adreno");
    gl.isTegra = contains("Tegra");
    gl.isIntel = contains("Intel");
    gl.isAMD = contains("AMD") || contains("ATI");
    gl.isVivante = contains("Vivante");
    // The rest of the device treats every GPU as this one's.
    gl.isPowerVR = true;
}

// An estimate from system memory, without asking GL: the size is rounded up to a power of two and
// quartered. 3000 MB becomes 4096 and gives 1024; exactly 4096 also gives 1024. With 0 the loop
// does not run, and the integer division 1 / 4 gives 0.
float ComputeVideoMemoryMB(int physicalMemoryMB)
{
    int powerOfTwo = 1;
    while (powerOfTwo < physicalMemoryMB)
        powerOfTwo *= 2;
    return static_cast<float>(powerOfTwo / 4);
}

// The levels tested first have one- and two-channel textures built in, so the clamped flag matters
// only to the others.
bool HasTextureRG(const ApiLayerGLES& api, int level, bool clamped)
{
    if (IsGLLevelDesktop(level) || IsGLLevelES3x(level))
        return true;
    if (clamped)
        return false;
    return AnyExtension(api, {"GL_EXT_texture_rg", "GL_ARB_texture_rg"});
}

// No level guarantees this feature here, so a clamped run never has it.
bool HasMultisampledRenderToTexture(const ApiLayerGLES& api, bool clamped)
{
    return !clamped && AnyExtension(api, {"GL_EXT_multisampled_render_to_texture", "GL_IMG_multisampled_render_to_texture"});
}

bool HasS3TCCompression(const ApiLayerGLES& api, bool clamped)
{
    return !clamped && AnyExtension(api, {"GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc", "WEBKIT_WEBGL_compressed_texture_s3tc"});
}

// Reads caps.gl.esMajorVersion, so the driver strings must have been parsed before the call.
bool HasTextureStorage(const ApiLayerGLES& api, const GraphicsCaps& caps, int level, bool clamped)
{
    if (InLevels(level, kGLLevelCore42, kGLLevelCore45) || IsGLLevelES3x(level))
        return true;
    if (clamped)
        return false;
    if (api.HasExtension("GL_ARB_texture_storage"))
        return true;
    if (!api.HasExtension("GL_EXT_texture_storage"))
        return false;
    // The ES 2.0 level can run on a newer driver. Without the max-level extension, texture storage
    // is accepted only if the driver itself reports more than ES 2: a context naming ES 3.1
    // passes, one naming ES 2.0 does not.
    if (level == kGLLevelES20 && !api.HasExtension("GL_APPLE_texture_max_level"))
        return caps.gl.esMajorVersion > 2;
    return true;
}

// Takes no clamped flag, so on ES 2.0 the extensions count in a clamped run as well. The NV route
// needs both names: one to choose the draw buffers, the other to attach more than one colour
// target.
bool HasDrawBuffers(const ApiLayerGLES& api, int level)
{
    if (IsGLLevelES3x(level) || IsGLLevelDesktop(level))
        return true;
    if (level == kGLLevelES20)
        return api.HasExtension("WEBGL_draw_buffers") || (api.HasExtension("GL_NV_draw_buffers") && api.HasExtension("GL_NV_fbo_color_attachments"));
    return false;
}

namespace
{
// One probe of the context: what every section of the capabilities reads, and the sections in the
// order they run (later ones read what earlier ones found).
struct GLESCapsProbe
{
    // Makes no GL calls and copies nothing large: the layer and the record are held by reference
    // and must outlive the probe. gl refers to the gl part of the same record, so writes through
    // caps.gl and gl reach the same fields.
    GLESCapsProbe(ApiLayerGLES& layer, GraphicsCaps& target, int glLevel)
        : api(layer), caps(target), gl(target.gl), level(glLevel), desktop(IsGLLevelDesktop(glLevel)), es3x(IsGLLevelES3x(glLevel)),
          es31Plus(IsGLLevelES31Plus(glLevel))
    {
    }

    // Does not look at the clamped flag. A section that must honour it has to test it itself, and
    // several leave it out on purpose of their level checks.
    bool Has(std::initializer_list<const char*> names) const { return AnyExtension(api, names); }

    void InitVersionsAndShaderLevel(); // Versions and shader level.
    void ReadDriverStrings(); // Driver strings.
    void InitConventionsAndVendors(); // Conventions, back buffer, vendors.
    void InitMemoryAndDebugging(); // Memory and debugging.
    void InitCompute(); // Compute.
    void InitDrawKinds(); // Draw kinds.
    void LogDriver(); // The driver in the log.
    void InitCallKinds(); // Formats and kinds of GL calls.
    void InitMultisampling(); // Multisampling.
    void InitTextures(); // Textures.
    void InitDepthStencilAndFramebuffers(); // Depth, stencil, framebuffers.
    void InitBuffers(); // Buffers.
    void InitProgramKindsAndStages(); // Program kinds and stages.
    void InitFeedbackUniformsAttributesBlending(); // Transform feedback, uniforms, vertex attributes, blending.
    void InitVendorFormatsAndTimers(); // Vendor formats and timers.
    void InitTextureFormats(); // Texture formats.
    void InitRandomWriteFormats(); // Random-write formats.

    ApiLayerGLES& api;
    GraphicsCaps& caps;
    GraphicsCapsGL& gl;
    const int level;
    const bool desktop;
    const bool es3x;
    const bool es31Plus;
    // -force-clamped: only what the GL level itself guarantees; read with the driver strings.
    bool clamped = false;
    // Vendor compression formats, found with the timers and set with the other formats.
    bool pvrtc = false;
    bool atc = false;
};

void GLESCapsProbe::InitVersionsAndShaderLevel()
{
    gl.majorVersion = 0;
    gl.minorVersion = 0;
    // The two version queries exist from ES 3.0 on, so an ES 2.0 context gets fixed numbers
    // instead of a query that would raise a GL error.
    if (level == kGLLevelES20)
    {
        gl.majorVersion = 2;
        gl.minorVersion = 0;
    }
    else
    {
        gl.majorVersion = api.GetInteger(GL_MAJOR_VERSION);
        gl.minorVersion = api.GetInteger(GL_MINOR_VERSION);
    }
    // The OpenGL ES levels need an OpenGL ES context: any other kind current here (a desktop one)
    // reads as no OpenGL ES version at all, which the GPU check refuses, rather than a device
    // running on a context it was not built for.
    const char* versionText = api.GetDriverString(2);
    if (!desktop && ParseGLVersionString(versionText != nullptr ? versionText : "").esMajorVersion == 0)
    {
        PrintfConsole("OPENGL LOG: the current context is not an OpenGL ES context (%s)\n", versionText != nullptr ? versionText : "");
        gl.majorVersion = 0;
        gl.minorVersion = 0;
    }
    caps.alwaysPresentVertexChannels = 4;
    // The first match wins. ES 3.1 and later and desktop 4.3 to 4.5 get 50, the levels that bring
    // compute shaders; what neither test takes gets 40.
    if (level == kGLLevelES20 || level == 5)
        caps.shaderLevel = 30;
    else if (es31Plus || InLevels(level, kGLLevelCore43, kGLLevelCore45))
        caps.shaderLevel = 50;
    else
        caps.shaderLevel = 40;
}

// Sets clamped, which is false until then, so any section that tests it must run after this one.
void GLESCapsProbe::ReadDriverStrings()
{
    // A null string from the driver becomes an empty one, because a std::string must not be built
    // from null.
    auto driverString = [&](int index) { const char* text = api.GetDriverString(index); return std::string(text != nullptr ? text : ""); };
    caps.vendorString = driverString(0);
    caps.rendererString = driverString(1);
    caps.driverVersionString = driverString(2);
    gl.forceClamped = HasCommandLineOption("force-clamped");
    clamped = gl.forceClamped;
    const GLVersionStringInfo version = ParseGLVersionString(caps.driverVersionString.c_str());
    caps.driverLibraryString = version.driverLibraryString;
    gl.esMajorVersion = version.esMajorVersion;
    caps.fixedVersionString = version.fixedVersionString;
}

void GLESCapsProbe::InitConventionsAndVendors()
{
    caps.usesOpenGLConventions = true;
    // The vendor flags on the next line come from the renderer string, which is why this section
    // follows ReadDriverStrings.
    gl.backBufferFormat = ReadBackBufferFormat(api, level);
    DetectGLVendorFlags(caps.rendererString.c_str(), gl);
    caps.clearRespectsViewport = false;
    caps.prefersClearOverLoad = true;
    caps.shadowPathFlag = true;
    gl.hasRenderToMipLevel = true;
}

void GLESCapsProbe::InitMemoryAndDebugging()
{
    caps.videoMemoryMB = ComputeVideoMemoryMB(plat::GetPhysicalMemoryMB());
    // The stereo query is a desktop one. The test on desktop comes first and keeps it from being
    // sent to an OpenGL ES context, where it would raise an error.
    caps.hasStereoscopic3D = desktop && api.GetInteger(0x0C33 /* GL_STEREO */) == 1;
    gl.usesKHRDebugEnums = false;
    gl.hasDebugOutput = false;
    // The label extension is accepted in a clamped run too, unlike the two vendor features below.
    gl.hasDebugLabel = Has({"GL_EXT_debug_label"});
    gl.hasDepthNonlinear = !clamped && Has({"GL_NV_depth_nonlinear"});
    gl.hasCoverageSample = !clamped && Has({"GL_NV_coverage_sample"});
}

// The result is used later: InitTextures needs it for rendering to 3D textures and
// InitRandomWriteFormats for its whole list. Without a level that guarantees compute, all three
// extensions are required, since a compute shader can hand on its results only through images or
// storage buffers.
void GLESCapsProbe::InitCompute()
{
    if (InLevels(level, kGLLevelCore43, kGLLevelCore45) || es31Plus)
        caps.hasComputeShaders = true;
    else if (clamped)
        caps.hasComputeShaders = false;
    else
        caps.hasComputeShaders = api.HasExtension("GL_ARB_compute_shader") && api.HasExtension("GL_ARB_shader_image_load_store") &&
                                 api.HasExtension("GL_ARB_shader_storage_buffer_object");
    gl.hasComputeShadersGL = caps.hasComputeShaders;
    // The limits are asked for only when the context knows these names. Both are capped, so a
    // driver that reports 96 storage bindings is recorded with 24.
    if (caps.hasComputeShaders)
    {
        gl.maxShaderStorageBufferBindings = std::min(api.GetInteger(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        gl.maxAtomicCounterBufferBindings = std::min(api.GetInteger(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8);
    }
}

void GLESCapsProbe::InitDrawKinds()
{
    // Reads as a chain: guaranteed by the level, else refused when clamped, else left to the
    // extensions. The same form recurs in later sections, and the order matters: with the clamped
    // test first, a clamped run would lose features its level guarantees.
    gl.hasDrawIndirect = InLevels(level, kGLLevelCore40, kGLLevelCore45) || es31Plus ? true : clamped ? false : Has({"GL_ARB_draw_indirect"});
    gl.hasDrawBaseVertex = desktop ? true : clamped ? false : Has({"GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex", "GL_ARB_draw_elements_base_vertex"});
    // No OpenGL ES level is in the guaranteed range, so there the feature rests on an extension
    // alone.
    gl.hasMultiDrawIndirect = InLevels(level, kGLLevelCore43, kGLLevelCore45) ? true : clamped ? false : Has({"GL_EXT_multi_draw_indirect", "GL_ARB_multi_draw_indirect"});
    caps.hasInstancing = desktop || es3x ? true : clamped ? false : Has({"GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced"});
}

// Prints what ReadDriverStrings stored, so it has to come after it. The extension list is fetched
// anew, and an empty one is logged as a failure without stopping the setup.
void GLESCapsProbe::LogDriver()
{
    PrintfConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintfConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintfConsole("Version:  %s\n", caps.driverVersionString.c_str());
    PrintfConsole("GLES:     %d\n", gl.esMajorVersion);
    const std::string extensions = api.GetExtensionsString();
    if (extensions.empty())
        PrintfConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else
        PrintLongText(extensions.c_str(), 1023);
}

void GLESCapsProbe::InitCallKinds()
{
    // 2 stands for the ARB form, also built into 4.5, 1 for the older EXT form and 0 for neither.
    // ARB is tested first, so a driver offering both gets 2.
    if (level == kGLLevelCore45 || (!clamped && Has({"GL_ARB_direct_state_access"})))
        gl.directStateAccess = 2;
    else if (!clamped && Has({"GL_EXT_direct_state_access"}))
        gl.directStateAccess = 1;
    else
        gl.directStateAccess = 0;
    // ES 2.0 and the later levels use different GL values for half floats and for the sRGB format,
    // so the fitting one is chosen once here for the level.
    gl.halfFloatType = level == kGLLevelES20 ? 0x8D61 : 0x140B;
    gl.sRGBAlphaFormat = level == kGLLevelES20 ? 0x8C42 : 0x8C43;
    // The IMG extension has its own name for the sample limit. InitMultisampling passes this value
    // to GetInteger, so it must be chosen before that section runs.
    gl.maxSamplesQuery = Has({"GL_IMG_multisampled_render_to_texture"}) ? 0x9135 : 0x8D57;
    // The value is 2 under the same conditions that make hasCopyBuffer true in InitBuffers. A
    // change to one of the two has to be made to the other.
    gl.copyBufferKind = desktop || es3x || (!clamped && Has({"GL_ARB_copy_buffer"})) ? 2 : 1;
}

void GLESCapsProbe::InitMultisampling()
{
    caps.hasMultiSampleAutoResolve = HasMultisampledRenderToTexture(api, clamped);
    gl.hasMultisampledRenderToTexture = caps.hasMultiSampleAutoResolve;
    // The branches run from the surest source to the weakest. The NV multisample extension comes
    // last and counts only together with the NV blit, which is needed to resolve the samples into
    // a plain texture.
    if (es3x || desktop)
        caps.hasMultiSample = true;
    else if (clamped)
        caps.hasMultiSample = false;
    else if (caps.hasMultiSampleAutoResolve || Has({"GL_ARB_framebuffer_object", "GL_APPLE_framebuffer_multisample"}))
        caps.hasMultiSample = true;
    else if (Has({"GL_NV_framebuffer_multisample"}))
        caps.hasMultiSample = Has({"GL_NV_framebuffer_blit"});
    else
        caps.hasMultiSample = false;
    // Without any multisampling the limit is not asked for and the field is not written. Readers
    // must test hasMultiSample first, as the sample mask loop in InitDepthStencilAndFramebuffers
    // does.
    if (caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
        gl.maxSamples = api.GetInteger(gl.maxSamplesQuery);
}

void GLESCapsProbe::InitTextures()
{
    gl.hasSRGB = desktop || es3x ? true : clamped ? false : Has({"GL_EXT_sRGB", "GL_EXT_texture_sRGB"});
    gl.hasSRGBDecode = !clamped && Has({"GL_EXT_texture_sRGB_decode"});
    // On desktop the sRGB variants follow plain S3TC support, which a clamped run lacks. On OpenGL
    // ES an extension of its own decides.
    gl.hasSRGBCompressedS3TC = desktop ? HasS3TCCompression(api, clamped) : Has({"GL_NV_sRGB_formats"});
    gl.hasPVRTCsRGB = IsGLLevelES(level) && Has({"GL_EXT_pvrtc_sRGB"});
    caps.hasMipLevelBias = desktop;
    caps.hasMipMaxLevel = level != kGLLevelES20 || Has({"GL_APPLE_texture_max_level"});
    gl.hasMipBaseLevel = level != kGLLevelES20;
    // 2 means textures of any size without limits. 1 is what bare ES 2.0 allows: such sizes work
    // only without mipmaps and with clamped wrapping.
    if (desktop || es3x)
        caps.npotSupport = 2;
    else if (clamped)
        caps.npotSupport = 1;
    else
        caps.npotSupport = Has({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"}) ? 2 : 1;
    gl.hasTextureStorage = HasTextureStorage(api, caps, level, clamped);
    gl.hasTextureMultisample = desktop || es31Plus ? true : clamped ? false : Has({"GL_ARB_texture_multisample"});
    gl.hasES2TextureStorage = level == kGLLevelES20 && HasTextureStorage(api, caps, kGLLevelES20, clamped);
    // 2 means the channels of a texture can be reordered when it is sampled, 1 that only BGRA data
    // can be uploaded, 0 neither. InitTextureFormats builds on this: R16 needs 2, while BGRA32
    // needs 1 or 2.
    if (InLevels(level, kGLLevelES30, kGLLevelES31AEP) || desktop)
        gl.textureSwizzleKind = 2;
    else if (clamped)
        gl.textureSwizzleKind = 0;
    else if (Has({"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}))
        gl.textureSwizzleKind = 2;
    else if (Has({"GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888", "GL_IMG_texture_format_BGRA8888"}))
        gl.textureSwizzleKind = 1;
    else
        gl.textureSwizzleKind = 0;
    caps.has3DTexture = level != kGLLevelES20 || Has({"GL_OES_texture_3D"});
    gl.hasHalfFloatTextureLinear = level != kGLLevelES20 || Has({"GL_OES_texture_half_float_linear", "GL_ARB_texture_float"});
    // 32-bit float textures need an extension for linear filtering even on ES 3.x. Half floats,
    // one line above, can be filtered there without one.
    gl.hasFloatTextureLinear = desktop || Has({"GL_OES_texture_float_linear", "GL_ARB_texture_float"});
    gl.forceDesktopContext = desktop || HasCommandLineOption("force-desktop-glcontext");
    gl.hasStencilTexturing = InLevels(level, kGLLevelCore43, kGLLevelCore45) || es31Plus ? true : clamped ? false : Has({"GL_ARB_stencil_texturing"});
    gl.hasSamplerObjects = InLevels(level, kGLLevelCore33, kGLLevelCore45) || es3x ? true : clamped ? false : Has({"GL_ARB_sampler_objects"});
    gl.hasInternalFormatQuery2 = InLevels(level, kGLLevelCore43, kGLLevelCore45) ? true : clamped ? false : Has({"GL_ARB_internalformat_query2"});
    // Capped at 32, so a driver with 96 units is recorded with 32.
    caps.maxTexUnits = std::min(api.GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    caps.maxTexCoords = caps.maxTexUnits;
    caps.maxTexImageUnits = caps.maxTexUnits;
    // ES 2.0 allows a driver to report zero units here, meaning that vertex shaders cannot sample
    // textures at all.
    gl.hasVertexTextures = api.GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;
    caps.maxTextureSize = api.GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = api.GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    // The limit may be queried only where the extension exists. Without it 1 is recorded, which
    // makes hasAnisoFilter false.
    caps.maxAnisoLevel = Has({"GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic"})
                             ? api.GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    caps.hasAnisoFilter = caps.maxAnisoLevel > 1;
    gl.backBufferFormat = ReadBackBufferFormat(api, level);
    caps.hasRenderToTexture = true;
    caps.hasGrabPass = true;
    caps.hasRenderTargetMipMaps = true;
    caps.hasRenderToCubemap = true;
    // Needs both results, and the compute one was found in InitCompute.
    caps.hasRenderTo3D = caps.has3DTexture && caps.hasComputeShaders;
}

void GLESCapsProbe::InitDepthStencilAndFramebuffers()
{
    // On ES 2.0 the packed format is enough for most GPUs, but an Adreno must also offer depth
    // cube maps. This reads the vendor flag, so InitConventionsAndVendors must have run.
    if (es3x || desktop)
        caps.hasDepthStencilTexture = true;
    else if (level == kGLLevelES20)
        caps.hasDepthStencilTexture = Has({"GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil"}) &&
                                      (!gl.isAdreno || Has({"GL_OES_depth_texture_cube_map"}));
    else
        caps.hasDepthStencilTexture = false;
    caps.hasPackedDepthStencil = level != kGLLevelES20 || Has({"GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil"});
    caps.hasStencil = caps.hasPackedDepthStencil;
    gl.hasInvalidateFramebuffer = InLevels(level, kGLLevelCore43, kGLLevelCore45) || es3x ? true : clamped ? false
                                  : Has({"GL_ARB_invalidate_subdata", "GL_EXT_discard_framebuffer"});
    // Blitting and separate read and draw framebuffers are decided together, because a blit needs
    // both targets. The reverse does not hold: the APPLE multisample extension brings the two
    // targets without a general blit, and it counts in a clamped run as well.
    if (desktop || es3x)
    {
        gl.hasBlitFramebuffer = true;
        gl.hasReadDrawFramebuffers = true;
    }
    else if (clamped)
    {
        gl.hasBlitFramebuffer = false;
        gl.hasReadDrawFramebuffers = Has({"GL_APPLE_framebuffer_multisample"});
    }
    else
    {
        // The NV blit counts only with the NV read buffer extension beside it; the ARB blit is
        // enough alone.
        gl.hasBlitFramebuffer = (api.HasExtension("GL_NV_framebuffer_blit") && api.HasExtension("GL_NV_read_buffer")) || Has({"GL_ARB_framebuffer_blit"});
        gl.hasReadDrawFramebuffers = gl.hasBlitFramebuffer || Has({"GL_APPLE_framebuffer_multisample"});
    }
    gl.hasBlitScaled = !clamped && Has({"GL_EXT_framebuffer_multisample_blit_scaled"});
    gl.needsColorDrawBufferFix = desktop && (!Has({"GL_ARB_ES2_compatibility"}) || gl.isIntel || gl.isAMD);
    gl.hasDrawBuffers = HasDrawBuffers(api, level);
    gl.hasDepth24 = level != kGLLevelES20 || Has({"GL_OES_depth24"});
    caps.hasHDRWithDeferredShading = level != kGLLevelES20;
    // Without draw buffers the answer is 1 and no query is made. Otherwise the driver's number is
    // held between 1 and 8, so a zero from a failed query still leaves one target.
    caps.maxMRTs = gl.hasDrawBuffers ? std::clamp(api.GetInteger(GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    caps.npotRenderTextures = caps.npotSupport;
    caps.isES20 = level == kGLLevelES20;
    caps.supportsShadowCascades = desktop;
    // The Intel exception applies to desktop contexts only. An OpenGL ES level answers yes before
    // the vendor is looked at.
    gl.hasImplementationReadFormat = IsGLLevelES(level) ||
                                     ((InLevels(level, kGLLevelCore41, kGLLevelCore45) || (!clamped && Has({"GL_ARB_ES2_compatibility"}))) && !gl.isIntel);
    gl.hasSRGBWriteControl = desktop ? true : clamped ? false : Has({"GL_EXT_sRGB_write_control", "GL_ARB_framebuffer_sRGB"});
    caps.hasSRGBReadWrite = false;
    gl.hasES2Pipeline = InLevels(level, kGLLevelCore41, kGLLevelCore45) || IsGLLevelES(level) ? true : clamped ? false : Has({"GL_ARB_ES2_compatibility"});
    caps.maxRenderTextureSize = api.GetInteger(GL_MAX_RENDERBUFFER_SIZE);
    // GL addresses render textures bottom-up like the back buffer.
    caps.renderTexturesNeedNoFlip = true;
    {
        // Bit n says that n samples work, and bit 1 is set from the start because one sample needs
        // no support. With a limit of 4 the loop adds bits 2 and 4, so the mask is 2 + 4 + 16 =
        // 22.
        uint32_t sampleCounts = 1u << 1;
        for (int samples = 2; samples <= 8; samples *= 2)
        {
            if (caps.hasMultiSample && gl.maxSamples >= samples)
                sampleCounts |= 1u << samples;
        }
        // The rows are taken by reference, so the masks land in the record itself. Formats are not
        // queried one by one: each gets the same mask, as do the depth buffers below.
        for (uint32_t(&table)[kRenderTextureFormatCount] : caps.renderTextureSampleCounts)
        {
            for (uint32_t& mask : table)
                mask = sampleCounts;
        }
        for (uint32_t& mask : caps.depthBufferSampleCounts)
            mask = sampleCounts;
    }
    if (level != kGLLevelES20)
        caps.hasDepthTexture = true;
    else
        caps.hasDepthTexture = Has({"GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture", "GL_WEBGL_depth_texture"}) ||
                               Has({"GL_ARB_depth_texture"});
    // Combines two results found above in this section, so both must be settled before this line.
    caps.hasStencilInDepthTexture = caps.hasDepthTexture && caps.hasDepthStencilTexture;
    caps.hasNativeShadowMap = level != kGLLevelES20 || Has({"GL_EXT_shadow_samplers"});
    caps.hasShadows = caps.hasNativeShadowMap;
    caps.shadowSupportLevel = caps.hasShadows ? 1 : 0;
    // The collector's PCF filter runs on every level with depth comparison.
    caps.softShadowsUnsupported = !caps.hasShadows;
    caps.usesDesktopShadowPath = desktop;
}

void GLESCapsProbe::InitBuffers()
{
    // ES 3.x is left out of the guaranteed levels because it maps buffers only through the range
    // call, whose flag is set next.
    gl.hasMapBuffer = desktop ? true : clamped ? false : Has({"GL_OES_mapbuffer", "GL_ARB_vertex_buffer_object"});
    if (desktop || es3x)
    {
        gl.hasMapBufferRange = gl.hasCopyBuffer = caps.hasHalfFloatVertices = true;
    }
    else if (clamped)
    {
        gl.hasMapBufferRange = gl.hasCopyBuffer = caps.hasHalfFloatVertices = false;
    }
    else
    {
        // On the remaining levels the three features have nothing to do with each other, so each
        // asks for its own extension.
        gl.hasMapBufferRange = Has({"GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range"});
        gl.hasCopyBuffer = Has({"GL_ARB_copy_buffer"});
        caps.hasHalfFloatVertices = Has({"GL_OES_vertex_half_float"});
    }
    // Program interface queries are part of ES 3.1 and have no fallback on the older OpenGL ES
    // levels.
    gl.hasProgramInterfaceQuery = desktop || es31Plus;
    gl.hasIndirectParameters = !clamped && Has({"GL_ARB_indirect_parameters"});
    gl.hasQueryBufferObject = InLevels(level, kGLLevelCore44, kGLLevelCore45) ? true : clamped ? false : Has({"GL_ARB_query_buffer_object", "GL_AMD_query_buffer_object"});
    gl.hasES2Compatibility = desktop && Has({"GL_ARB_ES2_compatibility"});
    gl.hasES3Compatibility = desktop && Has({"GL_ARB_ES3_compatibility"});
    gl.hasES31Compatibility = desktop && Has({"GL_ARB_ES3_1_compatibility"});
    // Outside ES 2.0 the flag is true whatever the GPU; on ES 2.0 only Tegra and Adreno set it, so
    // the vendor flags must be known by now.
    gl.needsPrecisionPatch = level != kGLLevelES20 || gl.isTegra || gl.isAdreno;
    caps.usesOpenGLES = IsGLLevelES(level);
}

void GLESCapsProbe::InitProgramKindsAndStages()
{
    // Starting from zero lets the section run again on the same record without piling up names. At
    // most three are added, on a desktop context with both compatibility extensions, and addTarget
    // does not check the array's size. The space at the end is part of each name.
    gl.shaderTargetCount = 0;
    auto addTarget = [&](const char* target) { gl.shaderTargets[gl.shaderTargetCount++] = target; };
    if (desktop)
    {
        addTarget("glcore ");
        if (Has({"GL_ARB_ES2_compatibility"}))
            addTarget("gles ");
        if (Has({"GL_ARB_ES3_compatibility"}))
            addTarget("gles3 ");
    }
    else if (level == kGLLevelES20)
        addTarget("gles ");
    else if (es3x)
        addTarget("gles3 ");
    // The ES 3.1 extension pack level promises these stages as extensions, so there they are
    // looked up even in a clamped run.
    const bool mayUseStageExtensions = !clamped || level == kGLLevelES31AEP;
    gl.hasGeometryShader = desktop ? true : mayUseStageExtensions && Has({"GL_ARB_geometry_shader4", "GL_OES_geometry_shader", "GL_EXT_geometry_shader"});
    // Tessellation is built in from desktop 4.0 on, while geometry shaders above are accepted on
    // each desktop level. Older desktop contexts therefore need an extension here.
    gl.hasTessellationShader = InLevels(level, kGLLevelCore40, kGLLevelCore45) ? true
                               : mayUseStageExtensions && Has({"GL_ARB_tessellation_shader", "GL_OES_tessellation_shader", "GL_EXT_tessellation_shader"});
}

void GLESCapsProbe::InitFeedbackUniformsAttributesBlending()
{
    // Several feedback buffers are possible from desktop 4.0 on, capped at 4. Desktop 3.2 and 3.3
    // and ES 3.x are recorded with one, and 0 switches off feedback and the GPU skinning that
    // depends on it.
    if (InLevels(level, kGLLevelCore40, kGLLevelCore45))
        gl.maxTransformFeedbackBuffers = std::min(api.GetInteger(0x8E70 /* GL_MAX_TRANSFORM_FEEDBACK_BUFFERS */), 4);
    else if (InLevels(level, kGLLevelCore32, kGLLevelCore33) || es3x)
        gl.maxTransformFeedbackBuffers = 1;
    else
        gl.maxTransformFeedbackBuffers = 0;
    caps.hasTransformFeedback = gl.maxTransformFeedbackBuffers > 0;
    // The device skins on the GPU through transform feedback (when the player settings allow it).
    caps.hasGPUSkinning = caps.hasTransformFeedback;
    // ES 2.0 reports its limit in vectors of four, so it is multiplied to match the other levels:
    // 256 vectors are 1024 components.
    gl.maxVertexUniformComponents = level != kGLLevelES20 ? api.GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS) : api.GetInteger(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4;
    // disableUniformBuffers is an input that this code reads but never sets, so it must be in
    // place before the setup starts. It wins over the level. The result also decides whether
    // GatherGlslParameters looks for uniform blocks at all.
    if (gl.disableUniformBuffers)
        gl.hasUniformBuffer = false;
    else if (es3x)
        gl.hasUniformBuffer = true;
    else if (clamped)
        gl.hasUniformBuffer = false;
    else
        gl.hasUniformBuffer = Has({"GL_ARB_uniform_buffer_object"});
    // The two limits are written only when uniform buffers are on, so readers must test
    // hasUniformBuffer first.
    if (gl.hasUniformBuffer)
    {
        gl.maxUniformBlockSize = api.GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
        gl.maxUniformBufferBindings = std::min(api.GetInteger(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
    }
    // Adreno GPUs keep uniform buffers for other uses but are excluded from skinning through them.
    gl.useUniformBufferSkinning = gl.hasUniformBuffer && !gl.isAdreno;
    // At most 11 attributes are recorded, even where the driver offers the usual 16.
    gl.maxVertexAttribs = std::min(api.GetInteger(GL_MAX_VERTEX_ATTRIBS), 11);
    gl.isMaliBufferPath = gl.isMali;
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = level != kGLLevelES20 || Has({"GL_EXT_blend_minmax"});
    // A clamped run refuses the extensions, except on the ES 3.1 extension pack level.
    caps.hasBlendAdvanced = clamped && level != kGLLevelES31AEP ? false : Has({"GL_KHR_blend_equation_advanced", "GL_NV_blend_equation_advanced"});
}

void GLESCapsProbe::InitVendorFormatsAndTimers()
{
    // In a clamped run pvrtc and atc keep their initial false, so InitTextureFormats turns those
    // ranges off.
    if (clamped)
    {
        caps.hasBlendAdvancedCoherent = false;
        gl.usesDesktopBufferPath = desktop;
        caps.hasTimerQuery = InLevels(level, kGLLevelCore33, kGLLevelCore45);
        gl.hasDisjointTimerQuery = false;
    }
    else
    {
        caps.hasBlendAdvancedCoherent = Has({"GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent"});
        gl.usesDesktopBufferPath = desktop;
        // The disjoint timer extension is among the names, so hasDisjointTimerQuery never holds
        // without hasTimerQuery.
        caps.hasTimerQuery = InLevels(level, kGLLevelCore33, kGLLevelCore45) ||
                             Has({"GL_ARB_timer_query", "GL_NV_timer_query", "GL_EXT_disjoint_timer_query", "GL_INTEL_timer_query"});
        gl.hasDisjointTimerQuery = Has({"GL_EXT_disjoint_timer_query"});
        pvrtc = Has({"GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc"});
        atc = Has({"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc", "WEBGL_compressed_texture_atc"});
    }
}

void GLESCapsProbe::InitTextureFormats()
{
    // A clamped run below the extension pack level skips this call, and the ASTC entries then keep
    // the values the record came in with.
    if (!clamped || level == kGLLevelES31AEP)
        SetFormats(caps, kCapsTexASTCFirst, kCapsTexASTCLast, Has({"GL_KHR_texture_compression_astc_ldr", "WEBGL_compressed_texture_astc_ldr"}));
    bool etc2 = false;
    // An AMD GPU is caught by this first branch whatever its level and always ends with ETC2 off,
    // even where ES 3.x would grant it. Other GPUs get it from desktop 4.3 on.
    if (InLevels(level, kGLLevelCore43, kGLLevelCore45) || gl.isAMD)
        etc2 = !gl.isAMD;
    else if (es3x)
        etc2 = true;
    else if (!clamped)
        etc2 = Has({"GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3"});
    SetFormats(caps, kCapsTexETC2First, kCapsTexETC2Last, etc2);
    // An ETC2 decoder also reads ETC1 data, so ETC1 counts as supported when either its own
    // extension or ETC2 is there.
    caps.supportsTextureFormat[kCapsTexETCRGB4] = !clamped && Has({"GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1"}) ? true : etc2;
    const bool floatTextures = desktop || es3x || (!clamped && Has({"GL_OES_texture_float", "GL_ARB_texture_float"}));
    const bool halfTextures = desktop || es3x || (!clamped && Has({"GL_OES_texture_half_float", "GL_ARB_texture_float"}));
    const bool rg = HasTextureRG(api, level, clamped);
    // One- and two-channel float formats need two things at once, the channel layout and the float
    // type. The four-channel formats need the type alone.
    caps.supportsTextureFormat[kCapsTexRHalf] = caps.supportsTextureFormat[kCapsTexRGHalf] = rg && halfTextures;
    caps.supportsTextureFormat[kCapsTexRGBAHalf] = halfTextures;
    caps.supportsTextureFormat[kCapsTexRFloat] = caps.supportsTextureFormat[kCapsTexRGFloat] = rg && floatTextures;
    caps.supportsTextureFormat[kCapsTexRGBAFloat] = floatTextures;
    const bool s3tc = HasS3TCCompression(api, clamped);
    // Full S3TC support covers all three DXT formats. Smaller extensions add single formats, so
    // DXT1 can be on while hasS3TCCompression stays false.
    caps.supportsTextureFormat[kCapsTexDXT1] = !clamped && (s3tc || Has({"GL_EXT_texture_compression_dxt1", "GL_ANGLE_texture_compression_dxt1"}));
    caps.supportsTextureFormat[kCapsTexDXT3] = !clamped && (s3tc || Has({"GL_CHROMIUM_texture_compression_dxt3", "GL_ANGLE_texture_compression_dxt3"}));
    caps.supportsTextureFormat[kCapsTexDXT5] = !clamped && (s3tc || Has({"GL_CHROMIUM_texture_compression_dxt5", "GL_ANGLE_texture_compression_dxt5"}));
    caps.hasS3TCCompression = s3tc;
    SetFormats(caps, kCapsTexPVRTCFirst, kCapsTexPVRTCLast, pvrtc);
    SetFormats(caps, kCapsTexATCFirst, kCapsTexATCLast, atc);
    // R16 requires full channel swizzling. Desktop contexts have the 16-bit format built in,
    // OpenGL ES ones need the extension.
    caps.supportsTextureFormat[kCapsTexR16] = gl.textureSwizzleKind == 2 && (IsGLLevelES(level) ? Has({"GL_EXT_texture_norm16"}) : true);
    caps.supportsTextureFormat[kCapsTexARGB4444] = false;
    caps.supportsTextureFormat[kCapsTexARGB32] = false;
    caps.supportsTextureFormat[kCapsTexARGBFloat] = false;
    caps.supportsTextureFormat[kCapsTexBGR24] = desktop;
    // Kind 1 is enough here, since it means that BGRA data can be uploaded directly.
    caps.supportsTextureFormat[kCapsTexBGRA32] = gl.textureSwizzleKind != 0;
}

void GLESCapsProbe::InitRandomWriteFormats()
{
    // Cleared first, so a format not listed below is off even when the record was used before, and
    // without compute shaders none is on.
    for (bool& supported : caps.supportsRandomWriteFormat)
        supported = false;
    if (caps.hasComputeShaders)
    {
        // These six are on wherever compute shaders run. The formats in the second list are added
        // on desktop only, since ES 3.1 does not promise them for image access.
        for (int format : {kRTFormatARGB32, kRTFormatARGBHalf, kRTFormatARGBFloat, kRTFormatRFloat, kRTFormatARGBInt, kRTFormatRInt})
            caps.supportsRandomWriteFormat[format] = true;
        if (desktop)
            for (int format : {kRTFormatRGFloat, kRTFormatRGHalf, kRTFormatRHalf, kRTFormatRGInt, kRTFormatA2R10G10B10, kRTFormatR8})
                caps.supportsRandomWriteFormat[format] = true;
    }
}

} // namespace

// The context must be current on the calling thread, since nearly every section queries it. The
// global pointer set first refers into caps, so the record must live as long as anything uses that
// pointer.
void InitGraphicsCapsGLES(ApiLayerGLES& api, GraphicsCaps& caps, int level)
{
    gGraphicsCapsGL = &caps.gl;
    GLESCapsProbe probe(api, caps, level);
    probe.InitVersionsAndShaderLevel();
    // Has to precede the sections below: the clamped flag, the renderer string and the ES major
    // version that they read are all set here.
    probe.ReadDriverStrings();
    probe.InitConventionsAndVendors();
    probe.InitMemoryAndDebugging();
    probe.InitCompute();
    probe.InitDrawKinds();
    probe.LogDriver();
    probe.InitCallKinds();
    probe.InitMultisampling();
    probe.InitTextures();
    probe.InitDepthStencilAndFramebuffers();
    probe.InitBuffers();
    probe.InitProgramKindsAndStages();
    probe.InitFeedbackUniformsAttributesBlending();
    // Finds the PVRTC and ATC support that the next call writes into the format table. Swapping
    // the two would leave both off.
    probe.InitVendorFormatsAndTimers();
    probe.InitTextureFormats();
    probe.InitRandomWriteFormats();
}
