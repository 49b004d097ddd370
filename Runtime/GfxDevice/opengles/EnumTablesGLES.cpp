/*
 * Maps the engine's small integer enum values to OpenGL ES constants and translates whole blend
 * and stencil states. The single-value translators are stateless lookups through one
 * bounds-checked helper. Values that depend on the device's capabilities live in an EnumTablesGLES
 * instead: Init builds one shared set under a lock on its first call and copies it into the
 * calling object. ForgetProcessTables makes the next Init build that set again. The two state
 * translators run each field through the lookups and keep the raw source bytes beside the result.
 */
#include <cstring>
#include <mutex>
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
// N is deduced from the table, so the bound follows when a row is added. Both ends are checked:
// with the three entries of kMagFilters, -1 and 3 give kGLESInvalidEnum and 2 gives the last row.
template<size_t N>
GLenum LookUpGLESEnum(const GLenum (&table)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kGLESInvalidEnum;
}

// The position is the engine's capability index, so rows must not be reordered. The array size is
// fixed by kGLESEnableCapabilityCount: a surplus row fails to compile, but a missing one would
// silently leave a zero at the end.
constexpr GLenum kEnableCapabilities[kGLESEnableCapabilityCount] = {
    GL_BLEND, 0x0BF2 /* GL_COLOR_LOGIC_OP */, GL_CULL_FACE, GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS, 0x864F /* GL_DEPTH_CLAMP */,
    GL_DEPTH_TEST, GL_DITHER, GL_FRAMEBUFFER_SRGB_EXT, 0x0B20 /* GL_LINE_SMOOTH */, GL_MULTISAMPLE_EXT, GL_POLYGON_OFFSET_FILL,
    0x2A02 /* GL_POLYGON_OFFSET_LINE */, 0x2A01 /* GL_POLYGON_OFFSET_POINT */, 0x0B41 /* GL_POLYGON_SMOOTH */,
    0x8F9D /* GL_PRIMITIVE_RESTART */, GL_PRIMITIVE_RESTART_FIXED_INDEX, GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE,
    0x809F /* GL_SAMPLE_ALPHA_TO_ONE */, GL_SAMPLE_COVERAGE, GL_SAMPLE_SHADING, GL_SAMPLE_MASK, GL_SCISSOR_TEST, GL_STENCIL_TEST,
    0x884F /* GL_TEXTURE_CUBE_MAP_SEAMLESS */, 0x8642 /* GL_PROGRAM_POINT_SIZE */,
};

// Init copies this table into bufferTargets too, so an index means the same target there and in
// GetGLESBufferTarget.
constexpr GLenum kBufferTargets[kGLESBufferTargetCount] = {
    GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER,
    GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, 0x80EE /* GL_PARAMETER_BUFFER */, 0x9192 /* GL_QUERY_BUFFER */,
    GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER,
};

// Indices 0 and 8 both give GL_ALWAYS, so a GL function cannot be mapped back to one engine value.
constexpr GLenum kCompareFunctions[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indices 3 and 4 stop at the ends of the stencil range; 6 and 7 are the variants that wrap
// around.
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// The order is the engine's and not GL's numeric one, so a factor cannot be computed by an offset.
// Plain alpha blending, for instance, is source 5 and destination 10.
constexpr GLenum kBlendFactors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
// TranslateBlendState tests these positions by number: 3 and 4 for min and max, 21 to 35 for the
// advanced equations. Moving a row means changing those tests as well.
constexpr GLenum kBlendOperations[] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    // 5-20: the logical operations, which OpenGL ES has not
    kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum,
    kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum, kGLESInvalidEnum,
    GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR, GL_COLORBURN_KHR, GL_HARDLIGHT_KHR,
    GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR, GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR,
};
// 5 basic operations, 16 holes and 15 advanced equations make 36. A lost hole would otherwise
// shift every advanced equation by one without an error.
static_assert(sizeof(kBlendOperations) / sizeof(GLenum) == 36);
// Index 2 has no primitive type here; the hole keeps lines at 3.
constexpr GLenum kTopologies[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, kGLESInvalidEnum, GL_LINES, GL_LINE_STRIP, GL_POINTS};
// Same stage order as kShaderStageNames; the two must change together.
constexpr GLenum kShaderStages[] = {GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
constexpr const char* kShaderStageNames[] = {"vertex shader", "tessellation control shader", "tessellation evaluation shader",
                                             "geometry evaluation shader", "fragment evaluation shader", "compute evaluation shader"};
// Colour attachment n sits at index n + 3, so 3 is attachment 0 and 10 is attachment 7.
constexpr GLenum kReadDrawBuffers[] = {GL_NONE, kGLESInvalidEnum, GL_BACK, GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                       GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5, GL_COLOR_ATTACHMENT6, GL_COLOR_ATTACHMENT7};
constexpr GLenum kMinFilters[] = {GL_NEAREST, GL_LINEAR, kGLESInvalidEnum};
constexpr GLenum kMinFiltersWithMips[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
// Magnification does not use mip levels in GL, so index 2 falls back to plain GL_LINEAR.
constexpr GLenum kMagFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
constexpr GLenum kWrapModes[] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// The index is a choice and not a set of bits: 2 is stencil alone, while 3 is colour with depth.
constexpr GLenum kBlitMasks[] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
constexpr GLenum kBarriers[] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT, GL_UNIFORM_BARRIER_BIT, GL_TEXTURE_FETCH_BARRIER_BIT,
    GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT, GL_PIXEL_BUFFER_BARRIER_BIT, GL_TEXTURE_UPDATE_BARRIER_BIT,
    GL_BUFFER_UPDATE_BARRIER_BIT, GL_FRAMEBUFFER_BARRIER_BIT, GL_TRANSFORM_FEEDBACK_BARRIER_BIT, GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT,
};
// A row names the source of the sampled red, green, blue and alpha, in that order. Row 1 reads a
// one-channel texture as (red, 0, 0, 1), row 7 reads that channel as alpha, and rows 5 and 6
// exchange red and blue. Row 4 changes nothing.
constexpr GLint kSwizzles[9][4] = {
    {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE}, {GL_RED, GL_ZERO, GL_ZERO, GL_ONE}, {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},
    {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
    {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE},
};
// Indexed by render texture format. A format without an entry here holds 0, not kGLESInvalidEnum,
// so a test for support has to compare with 0.
constexpr GLenum kRenderTextureInternalFormats[kRenderTextureFormatCount] = {
    GL_RGBA8, 0, GL_RGBA16F, 0, GL_RGB565, GL_RGBA4, GL_RGB5_A1, 0, GL_RGB10_A2, 0, 0,
    GL_RGBA32F, GL_RG32F, GL_RG16F, GL_R32F, GL_R16F, GL_R8, GL_RGBA32I, GL_RG32I, GL_R32I, GL_BGRA8_EXT, 0,
};

// Written and read only with s_EnumTablesLock held, as is s_EnumTablesBuilt.
EnumTablesGLES s_FirstEnumTables;
std::mutex s_EnumTablesLock;
bool s_EnumTablesBuilt = false;
}

GLenum GetGLESEnableCapability(int index) { return LookUpGLESEnum(kEnableCapabilities, index); }
GLenum GetGLESBufferTarget(int index) { return LookUpGLESEnum(kBufferTargets, index); }
GLenum TranslateGLESCompareFunction(int function) { return LookUpGLESEnum(kCompareFunctions, function); }
GLenum TranslateGLESStencilOperation(int operation) { return LookUpGLESEnum(kStencilOperations, operation); }
GLenum TranslateGLESBlendFactor(int factor) { return LookUpGLESEnum(kBlendFactors, factor); }
GLenum TranslateGLESBlendOperation(int operation) { return LookUpGLESEnum(kBlendOperations, operation); }
GLenum TranslateGLESTopology(int primitiveType) { return LookUpGLESEnum(kTopologies, primitiveType); }
GLenum TranslateGLESShaderStage(int stage) { return LookUpGLESEnum(kShaderStages, stage); }
// The result is never null, even for an unknown stage, so it can be passed on as a string without
// a check.
const char* GetGLESShaderStageName(int stage) { return stage >= 0 && stage < 6 ? kShaderStageNames[stage] : ""; }
GLenum TranslateGLESReadDrawBuffer(int buffer) { return LookUpGLESEnum(kReadDrawBuffers, buffer); }
// The same filter needs another GL value when there are mip levels: 2 becomes
// GL_LINEAR_MIPMAP_LINEAR with them and has no translation without. A mipmap filter on a texture
// lacking its levels can make it incomplete in GL.
GLenum TranslateGLESMinFilter(int filter, bool hasMipMaps) { return hasMipMaps ? LookUpGLESEnum(kMinFiltersWithMips, filter) : LookUpGLESEnum(kMinFilters, filter); }
GLenum TranslateGLESMagFilter(int filter) { return LookUpGLESEnum(kMagFilters, filter); }
GLenum TranslateGLESWrapMode(int wrap) { return LookUpGLESEnum(kWrapModes, wrap); }
GLbitfield TranslateGLESBlitMask(int mask) { return LookUpGLESEnum(kBlitMasks, mask); }
GLbitfield TranslateGLESBarrier(int kind) { return LookUpGLESEnum(kBarriers, kind); }

void TranslateGLESSwizzle(int kind, GLint swizzle[4])
{
    // Unlike the enum lookups, an unknown kind is not reported as invalid: it takes row 4, the
    // identity.
    const int row = kind >= 0 && kind < 9 ? kind : 4;
    for (int i = 0; i < 4; ++i)
        swizzle[i] = kSwizzles[row][i];
}

// After the first build the arguments are ignored, so a call with other capabilities still
// receives the first set. The lock is held through the final copy, so no thread can copy tables
// that are half built.
void EnumTablesGLES::Init(const GraphicsCaps& caps, int level)
{
    // The first layer's tables hold for the process: capabilities are decided once.
    std::lock_guard<std::mutex> lock(s_EnumTablesLock);
    if (!s_EnumTablesBuilt)
    {
        s_EnumTablesBuilt = true;
        EnumTablesGLES& tables = s_FirstEnumTables;
        // Without separate draw and read framebuffers both slots hold GL_FRAMEBUFFER, so code can
        // index 0 for drawing and 1 for reading on every device.
        const bool separate = caps.gl.hasReadDrawFramebuffers;
        tables.framebufferTargets[0] = separate ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
        tables.framebufferTargets[1] = separate ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
        tables.textureTargets[0] = kGLESInvalidEnum;
        tables.textureTargets[1] = kGLESInvalidEnum;
        tables.textureTargets[kTexDim2D] = GL_TEXTURE_2D;
        tables.textureTargets[kTexDim3D] = caps.has3DTexture ? GL_TEXTURE_3D : kGLESInvalidEnum;
        tables.textureTargets[kTexDimCube] = GL_TEXTURE_CUBE_MAP;
        BuildTextureFormatTableGLES(caps, level, tables.textureFormats);
        std::memcpy(tables.renderTextureFormats, kRenderTextureInternalFormats, sizeof(kRenderTextureInternalFormats));
        tables.depthFormats[0] = 0;
        tables.depthFormats[1] = caps.gl.hasDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
        // Takes the best format the device has: packed with stencil, then 24 bits, then whatever
        // slot 1 holds. Slot 1 must therefore be filled before this line.
        tables.depthFormats[2] = caps.hasPackedDepthStencil ? GL_DEPTH24_STENCIL8
                               : caps.gl.hasDepth24        ? GL_DEPTH_COMPONENT24
                                                            : tables.depthFormats[1];
        // The OpenGL ES 2.0 extension and the later core version give half floats different enum
        // values, so the level decides which one is sent.
        const GLenum vertexFormats[5] = {GL_FLOAT, level == kGLLevelES20 ? GLenum(GL_HALF_FLOAT_OES) : GLenum(GL_HALF_FLOAT), GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_INT};
        std::memcpy(tables.vertexFormats, vertexFormats, sizeof(vertexFormats));
        std::memcpy(tables.bufferTargets, kBufferTargets, sizeof(kBufferTargets));
        const GLenum khrLabels[6] = {GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY, GL_PROGRAM_PIPELINE};
        const GLenum extLabels[6] = {GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT, GL_VERTEX_ARRAY_OBJECT_EXT,
                                     GL_QUERY_OBJECT_EXT, GL_PROGRAM_PIPELINE_OBJECT_EXT};
        // Only the first six label types differ between the two debug extensions. Both arrays have
        // six entries, so one size serves either; slots 6 to 10 are common.
        std::memcpy(tables.labelObjectTypes, caps.gl.usesKHRDebugEnums ? khrLabels : extLabels, sizeof(khrLabels));
        tables.labelObjectTypes[6] = GL_TRANSFORM_FEEDBACK;
        tables.labelObjectTypes[7] = GL_SAMPLER;
        tables.labelObjectTypes[8] = GL_TEXTURE;
        tables.labelObjectTypes[9] = GL_RENDERBUFFER;
        tables.labelObjectTypes[10] = GL_FRAMEBUFFER;
    }
    *this = s_FirstEnumTables;
}

void EnumTablesGLES::ForgetProcessTables()
{
    std::lock_guard<std::mutex> lock(s_EnumTablesLock);
    // Only the flag is cleared. Objects that already took a copy keep it until their own Init runs
    // again.
    s_EnumTablesBuilt = false;
}

GLBlendStateGLES TranslateBlendState(const GfxBlendState& state)
{
    GLBlendStateGLES result{};
    // Copies as many bytes as source holds from the start of the state, so the layout of
    // GfxBlendState matters here.
    std::memcpy(result.source, &state, sizeof(result.source));
    // The GL factors and equations in the tables are below 0x10000, so 16 bits hold them.
    result.factors[0] = static_cast<uint16_t>(TranslateGLESBlendFactor(state.srcBlend));
    result.factors[1] = static_cast<uint16_t>(TranslateGLESBlendFactor(state.dstBlend));
    result.factors[2] = static_cast<uint16_t>(TranslateGLESBlendFactor(state.srcBlendAlpha));
    result.factors[3] = static_cast<uint16_t>(TranslateGLESBlendFactor(state.dstBlendAlpha));
    result.equations[0] = static_cast<uint16_t>(TranslateGLESBlendOperation(state.blendOp));
    result.equations[1] = static_cast<uint16_t>(TranslateGLESBlendOperation(state.blendOpAlpha));
    auto isMinMax = [](int op) { return op == 3 || op == 4; };
    auto isAdvanced = [](int op) { return op >= 21 && op <= 35; };
    // Bit 0 marks min or max and bit 1 an advanced equation; one of the two operations is enough
    // to set a bit. Operation 3 for colour with 0 for alpha gives 1, and 21 for both gives 2.
    result.mode = static_cast<uint16_t>((isMinMax(state.blendOp) || isMinMax(state.blendOpAlpha) ? 1 : 0) |
                                        (isAdvanced(state.blendOp) || isAdvanced(state.blendOpAlpha) ? 2 : 0));
    return result;
}

GLStencilStateGLES TranslateStencilState(const GfxStencilState& state)
{
    GLStencilStateGLES result{};
    std::memcpy(result.source, &state, sizeof(result.source));
    // Front faces fill 0 to 3 and back faces 4 to 7, each as function, pass, fail, depth fail.
    // glStencilOpSeparate wants fail, depth fail, pass, so its front arguments are values 2, 3 and
    // 1.
    result.values[0] = static_cast<uint16_t>(TranslateGLESCompareFunction(state.stencilFuncFront));
    result.values[1] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilPassOpFront));
    result.values[2] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilFailOpFront));
    result.values[3] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilZFailOpFront));
    result.values[4] = static_cast<uint16_t>(TranslateGLESCompareFunction(state.stencilFuncBack));
    result.values[5] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilPassOpBack));
    result.values[6] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilFailOpBack));
    result.values[7] = static_cast<uint16_t>(TranslateGLESStencilOperation(state.stencilZFailOpBack));
    return result;
}
