#pragma once
#include <cstdint>
#include <string>

inline constexpr int kTextureFormatCount = 62;
inline constexpr int kRenderTextureFormatCount = 22;

enum RenderTextureFormat : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatA2R10G10B10 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatBGRA32 = 20,
};

// The GL device level a GL context was created for.
enum GLDeviceLevel : int32_t
{
    kGLLevelNone = 0,
    kGLLevelES20 = 1,
    kGLLevelES30 = 2,
    kGLLevelES31 = 3,
    kGLLevelES31AEP = 4,
    kGLLevelCore32 = 6,
    kGLLevelCore33 = 7,
    kGLLevelCore40 = 8,
    kGLLevelCore41 = 9,
    kGLLevelCore42 = 10,
    kGLLevelCore43 = 11,
    kGLLevelCore44 = 12,
    kGLLevelCore45 = 13,
};

constexpr bool IsGLLevelES(int level) { return level >= kGLLevelES20 && level <= kGLLevelES31AEP; }
constexpr bool IsGLLevelES3x(int level) { return level >= kGLLevelES30 && level <= kGLLevelES31AEP; }
constexpr bool IsGLLevelES31Plus(int level) { return level == kGLLevelES31 || level == kGLLevelES31AEP; }
constexpr bool IsGLLevelDesktop(int level) { return level >= kGLLevelCore32 && level <= kGLLevelCore45; }
// Vertex array objects are used on desktop levels and ES 3.1 up; ES 3.0 and 2.0 draw without one.
constexpr bool UsesVertexArrayObjects(int level) { return IsGLLevelDesktop(level) || IsGLLevelES31Plus(level); }

// The GL part of the capabilities, filled by the GL device.
struct GraphicsCapsGL
{
    int32_t level = 0;
    bool forceClamped = false;
    int32_t maxVertexAttribs = 0;
    int32_t maxSamples = 1;
    int32_t hasVertexTextures = 0;
    int32_t maxUniformBufferBindings = 0;
    int32_t maxTransformFeedbackBuffers = 0;
    int32_t maxShaderStorageBufferBindings = 0;
    int32_t maxAtomicCounterBufferBindings = 0;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    int32_t esMajorVersion = 0;
    int32_t directStateAccess = 0;
    const char* shaderTargets[10] = {};
    int32_t shaderTargetCount = 0;
    int32_t backBufferFormat = 0;
    uint32_t maxSamplesQuery = 0;
    uint32_t halfFloatType = 0;
    uint32_t sRGBAlphaFormat = 0;
    int32_t copyBufferKind = 0;
    int32_t textureSwizzleKind = 0;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;

    bool isPowerVR = false, isMali = false, isAdreno = false, isTegra = false, isIntel = false, isAMD = false, isVivante = false;
    bool hasSRGB = false;
    bool hasSRGBDecode = false;
    bool hasSRGBCompressedS3TC = false;
    bool hasPVRTCsRGB = false;
    bool hasES2Compatibility = false, hasES3Compatibility = false, hasES31Compatibility = false;
    bool hasGeometryShader = false;
    bool hasTessellationShader = false;
    bool hasUniformBuffer = false;
    bool useUniformBufferSkinning = false;
    bool usesKHRDebugEnums = false;
    bool hasDebugOutput = false;
    bool hasDebugLabel = false;
    bool hasBlitFramebuffer = false;
    bool hasReadDrawFramebuffers = false;
    bool hasSRGBWriteControl = false;
    bool hasBlitScaled = false;
    bool hasInvalidateFramebuffer = false;
    bool hasDrawBuffers = false;
    bool needsColorDrawBufferFix = false;
    bool hasDepth24 = false;
    bool hasTextureStorage = false;
    bool hasHalfFloatTextureLinear = false;
    bool hasFloatTextureLinear = false;
    bool hasTextureMultisample = false;
    bool hasMipBaseLevel = false;
    bool forceDesktopContext = false;
    bool hasES2TextureStorage = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasQueryBufferObject = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasProgramInterfaceQuery = false;
    bool hasDrawIndirect = false;
    bool hasMultiDrawIndirect = false;
    bool hasDrawBaseVertex = false;
    bool hasStencilTexturing = false;
    bool needsPrecisionPatch = false;
    bool disableUniformBuffers = false;
    bool restrictETCFormats = false;
    bool isMaliBufferPath = false;
    bool usesDesktopBufferPath = false;
    bool hasES2Pipeline = false;
    bool hasDisjointTimerQuery = false;
    bool hasImplementationReadFormat = false;
    bool hasInternalFormatQuery2 = false;
    bool hasDepthNonlinear = false;
    bool hasCoverageSample = false;
    bool hasRenderToMipLevel = false;
    bool hasMultisampledRenderToTexture = false;
    bool hasComputeShadersGL = false;
    // Driver workarounds the device honours; the capability fill-in sets none of them.
    bool clearOnDontCareLoad = false;          // clear a target whose contents are not needed when it is bound
    bool discardOnDontCareLoad = false;        // invalidate such a target when it is bound
    bool finishBeforeFirstUploadOfFrame = false;
    bool avoidZeroColorMask = false;           // write no colour by blending, not by the colour mask
    bool sRGBWriteOnlyToSRGBTargets = false;
    bool flushAfterSetRenderTargets = false;   // bind a new target at once instead of at the next draw
    bool setDrawBuffersOnBind = false;
};
static_assert(sizeof(GraphicsCapsGL) <= 256, "the GL part is the last 256 bytes of the capabilities");

// The engine's one record of graphics capabilities, filled once by the device that is created.
// The constructor (run before any device exists) sets the defaults a device leaves in place.
struct GraphicsCaps
{
    GraphicsCaps();
    // Back to the constructor's state (tests that fill the record more than once).
    void ResetToDefaults() { *this = GraphicsCaps(); }
    // Image effects need render textures of any size: the scripting API and grab passes ask this.
    bool SupportsImageEffects() const { return hasRenderToTexture && npotRenderTextures > 0; }

    std::string rendererString;
    std::string vendorString;
    std::string driverVersionString;
    std::string fixedVersionString;
    std::string driverLibraryString;

    int32_t shaderLevel = 0;
    uint32_t alwaysPresentVertexChannels = 0;
    float videoMemoryMB = 0.0f;
    bool usesOpenGLConventions = false;
    int32_t maxAnisoLevel = 0;
    int32_t maxTexUnits = 0;
    int32_t maxTexCoords = 0;
    int32_t maxTexImageUnits = 0;
    int32_t maxTextureSize = 0;
    // Font textures take their glyphs through the texture's pixel copy and a whole upload instead
    // of rectangle uploads (no device here asks for it).
    bool updateFontTexturesThroughImage = false;
    int32_t maxCubeMapSize = 0;
    int32_t maxRenderTextureSize = 0;
    int32_t maxMRTs = 0;
    int32_t npotSupport = 0;
    int32_t npotRenderTextures = 0;

    bool hasHDRWithDeferredShading = false;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasStereoscopic3D = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendMinMax = false;
    bool hasBlendAdvanced = false;
    bool hasBlendAdvancedCoherent = false;
    bool hasS3TCCompression = false;
    bool hasTimerQuery = false;
    bool hasRenderTargetMipMaps = false;
    // Mip-mapped render textures are refused for cube maps, for volumes.
    bool noRenderTargetMipMapsForCubemaps = false;
    bool noRenderTargetMipMapsForVolumes = false;
    // A single-sampled 2D render texture's depth buffer can be a sampleable depth texture; the
    // second flag forbids it where the first would allow it.
    bool hasSampleDepthWithDepthBuffer = false;
    bool forbidSampleDepthWithDepthBuffer = false;
    // Render textures are addressed like the back buffer, so binding one needs no projection flip.
    bool renderTexturesNeedNoFlip = false;
    // Sample counts a render texture may use, bit n = n samples: per colour format, [0] linear and
    // [1] sRGB, and per depth-buffer format (0 none, 1 16-bit, 2 the 4-byte one).
    uint32_t renderTextureSampleCounts[2][kRenderTextureFormatCount] = {};
    uint32_t depthBufferSampleCounts[3] = {};
    bool supportsTextureFormat[kTextureFormatCount] = {};
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    bool supportsRandomWriteFormat[kRenderTextureFormatCount] = {};
    bool usesOpenGLES = false;
    bool has3DTexture = false;
    bool hasSRGBReadWrite = false;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool clearRespectsViewport = false;
    // Pixel-exact orthographic set-ups shift by half a texel (never on OpenGL ES).
    bool needsHalfTexelOffset = false;
    bool hasRenderToTexture = false;
    // The device can copy its current target into a texture (grab passes).
    bool hasGrabPass = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasPackedDepthStencil = false;
    bool hasShadows = false;
    // 0: the device draws no shadows at all.
    int32_t shadowSupportLevel = 0;
    bool softShadowsUnsupported = false;
    bool hasDepthStencilTexture = false;
    bool hasDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    // A point light's cube shadow map takes the 4-byte colour format rather than a float one.
    bool prefersRGBACubeShadowMaps = false;
    // Shadow-map filtering forced on or off, and spot lights' depth bias doubled (no device here).
    bool forceShadowMapFiltering = false;
    bool disableShadowMapFiltering = false;
    bool doubleSpotShadowBias = false;
    bool usesDesktopShadowPath = false;
    bool prefersClearOverLoad = false;
    bool shadowPathFlag = false;
    bool hasStencil = false;
    bool supportsShadowCascades = false;
    bool hasTransformFeedback = false;
    // The device skins meshes itself (SkinOnGPU with pose buffers); none does until transform-
    // feedback skinning is built, so every skinned mesh is skinned by worker jobs.
    bool hasGPUSkinning = false;
    // The vertex-buffer mode of CPU-skinned outputs: 1 when set, else 2.
    bool skinnedOutputsUseMode1 = true;
    bool hasHalfFloatVertices = false;
    bool isES20 = false;
    bool hasShadowCollectorPass = false; // the further flag the constructor sets
    // Objects added to a depth buffer drawn by other passes need a global depth bias of 1 (no
    // device here asks for it).
    bool needsDepthBiasForDepthDrawing = false;
    // The render paths the device can take, derived once it exists (ComputeRenderPathSupport);
    // cameras asking for either fall back to forward without it.
    bool hasPrePassRenderLoop = false;
    bool hasDeferredRenderLoop = false;
    // Drawing paths the shared device code chooses between (false on OpenGL ES, true on Metal,
    // except native quads, which neither has).
    bool immediateUsesDynamicVBO = false;
    bool usesGenericAttributeChannels = false;
    bool hasNativeQuads = false;

    int32_t perFormatValues[47] = {}; // 188 bytes, -1 until a device fills them

    GraphicsCapsGL gl;
};

extern GraphicsCaps gGraphicsCaps;
// Points at gGraphicsCaps.gl once a GL device fills it.
extern GraphicsCapsGL* gGraphicsCapsGL;
