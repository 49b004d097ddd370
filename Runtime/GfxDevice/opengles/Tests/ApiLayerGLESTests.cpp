/*
 * Tests the GLES API layer: how its entry points are resolved, which calls its state cache lets
 * through to GL, and how engine values translate to GL enums. The fixture tests run on a GL
 * context started at ES 3.0; the plain tests use a table of fake symbols or call translation
 * functions directly. To count calls, a test saves a slot's function in an s_Real pointer, puts a
 * wrapper in the slot, and zeroes the counter just before the calls it measures. Queries to GL
 * itself then show whether the cache and the context agree. Counters and saved pointers are
 * file-wide, so a test has to set them before relying on them.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESTestContext.h"

namespace
{
// Counting wrappers put into the layer's slots in front of the real GL functions.
int s_BindTextureCalls = 0;
// Must be filled from the layer's slot before the wrapper goes in, since the wrapper calls through
// it without a check.
decltype(&glBindTexture) s_RealBindTexture = nullptr;
// Forwards after counting, so the context still changes and a later glGet query shows the real
// binding.
void GL_APIENTRY CountingBindTexture(GLenum target, GLuint texture) { ++s_BindTextureCalls; s_RealBindTexture(target, texture); }

int s_StencilFuncCalls = 0;
decltype(&glStencilFuncSeparate) s_RealStencilFuncSeparate = nullptr;
void GL_APIENTRY CountingStencilFuncSeparate(GLenum face, GLenum function, GLint reference, GLuint mask)
{
    ++s_StencilFuncCalls;
    s_RealStencilFuncSeparate(face, function, reference, mask);
}

int s_UseProgramCalls = 0;
decltype(&glUseProgram) s_RealUseProgram = nullptr;
void GL_APIENTRY CountingUseProgram(GLuint program) { ++s_UseProgramCalls; s_RealUseProgram(program); }

// Hands out a chosen name instead of asking GL, as a driver that recycles names at once would.
GLuint s_RecycledBufferName = 0;
decltype(&glGenBuffers) s_RealGenBuffers = nullptr;
// Fakes only requests for a single name, and only while s_RecycledBufferName is nonzero; other
// requests reach GL. ES lets glBindBuffer create an object under a name that glGenBuffers did not
// hand out, so the chosen name is usable once bound.
void GL_APIENTRY RecyclingGenBuffers(GLsizei count, GLuint* names)
{
    if (count == 1 && s_RecycledBufferName != 0)
        names[0] = s_RecycledBufferName;
    else
        s_RealGenBuffers(count, names);
}

// A resolver that knows only the names given, each as a distinct fake address.
std::map<std::string, void*>* s_FakeSymbols = nullptr;
// The resolver signature has no room for a context pointer, so the table comes in through
// s_FakeSymbols, which must be set before loading starts. Null stands for a symbol that does not
// exist.
void* ResolveFakeSymbol(const char* name)
{
    auto found = s_FakeSymbols->find(name);
    return found != s_FakeSymbols->end() ? found->second : nullptr;
}
const GLubyte* GL_APIENTRY FakeGetStringWithExtensions(GLenum name)
{
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? "GL_EXT_draw_buffers GL_OES_vertex_array_object" : "");
}
// The addresses are only compared, never called. Index 1 gives 0x1010 and index 2 gives 0x1020, so
// an address found in a slot tells which symbol filled it.
void* FakeAddress(int index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + index * 16)); }
}

class ApiLayerGLES3 : public GLESContextTest
{
protected:
    void SetUp() override { StartLayer(3, kGLLevelES30); }
};

TEST_F(ApiLayerGLES3, EntryPointsResolveByNameFromTheProgramAndTheDriver)
{
    // A null path yields a handle for the running program, and lookups through it also search the
    // libraries loaded with it at startup.
    void* program = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    EXPECT_EQ(m_Api->GetEntryPoint(kGLES_glBindTexture), dlsym(program, "glBindTexture"));
    EXPECT_EQ(m_Api->GetEntryPoint(kGLES_glDrawBuffers), dlsym(program, "glDrawBuffers"));
    EXPECT_NE(m_Api->GetEntryPoint(kGLES_glTexStorage2D), nullptr);
    EXPECT_NE(m_Api->GetEntryPoint(kGLES_glGetStringi), nullptr);
    EXPECT_STREQ(GetGLESEntryPointName(kGLES_glBindTexture), "glBindTexture");
    // Extension functions are not among the program's symbols but the driver knows them.
    EXPECT_EQ(dlsym(program, "glDebugMessageCallbackKHR"), nullptr);
    EXPECT_NE(ResolveGLESProcAddress("glDebugMessageCallbackKHR"), nullptr);
    EXPECT_NE(m_Api->GetEntryPoint(kGLES_glDebugMessageCallback), nullptr);
}

// Each expected address proves which spelling filled a slot: glDrawBuffers must hold 0x1020, which
// only glDrawBuffersEXT has in the table.
TEST(ApiLayerGLESEntryPoints, SuffixedFallbacksFillOnlyEmptySlots)
{
    // glGetString is the one entry with a real function behind it, so that the extension list can
    // be read through the fake table.
    std::map<std::string, void*> symbols = {
        {"glGetString", reinterpret_cast<void*>(&FakeGetStringWithExtensions)},
        {"glBindTexture", FakeAddress(1)},
        {"glDrawBuffersEXT", FakeAddress(2)},
        {"glBindVertexArrayOES", FakeAddress(3)},
        {"glGenVertexArraysOES", FakeAddress(4)},
        {"glPatchParameteriEXT", FakeAddress(5)},
        {"glTextureStorage2DEXT", FakeAddress(6)},
        {"glDebugMessageInsertKHR", FakeAddress(7)},
        {"glDebugMessageControlARB", FakeAddress(8)},
        {"glQueryCounterNV", FakeAddress(9)},
        {"glTexImage3DOES", FakeAddress(10)}, // its extension is not in the list
        {"glTextureParameteriiEXT", FakeAddress(11)},
    };
    s_FakeSymbols = &symbols;
    ApiLayerGLES api;
    api.LoadEntryPoints(kGLLevelES20, &ResolveFakeSymbol);
    EXPECT_EQ(api.GetEntryPoint(kGLES_glBindTexture), FakeAddress(1));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glDrawBuffers), FakeAddress(2));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glBindVertexArray), FakeAddress(3));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glGenVertexArrays), FakeAddress(4));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glPatchParameteri), FakeAddress(5));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glTextureStorage2D), FakeAddress(6));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glDebugMessageInsert), FakeAddress(7));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glDebugMessageControl), FakeAddress(8));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glQueryCounter), FakeAddress(9));
    EXPECT_EQ(api.GetEntryPoint(kGLES_glTexImage3D), nullptr);
    EXPECT_EQ(api.GetEntryPoint(kGLES_glTextureParameteriiv), FakeAddress(11));
    // Neither spelling of this function is in the table, so its slot stays null even though the
    // bind and gen functions of the same extension were found.
    EXPECT_EQ(api.GetEntryPoint(kGLES_glDeleteVertexArrays), nullptr);
    // The table is a local of this test, so the pointer must not outlive it.
    s_FakeSymbols = nullptr;
}

TEST_F(ApiLayerGLES3, TextureBoundTwiceCostsOneGLCall)
{
    // Brings the cache and the context into agreement, so that the first bind below is a real
    // change.
    m_Api->ResetGLState(0);
    s_RealBindTexture = reinterpret_cast<decltype(&glBindTexture)>(m_Api->GetEntryPoint(kGLES_glBindTexture));
    m_Api->SetEntryPoint(kGLES_glBindTexture, reinterpret_cast<void*>(&CountingBindTexture));
    GLuint texture = 0;
    GLES_CALL(*m_Api, glGenTextures)(1, &texture);
    // Zeroed after the setup, so that only the two binds below count.
    s_BindTextureCalls = 0;
    m_Api->BindTextureOnUnit(0, texture, kTexDim2D);
    m_Api->BindTextureOnUnit(0, texture, kTexDim2D);
    EXPECT_EQ(s_BindTextureCalls, 1);
    // This query reads the active texture unit, which is unit 0 here, the one just bound.
    EXPECT_EQ(GetGLInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    m_Api->ResetGLState(0); // binds 0 on every unit
    s_BindTextureCalls = 0;
    // The reset records the zero binding as known rather than marking the unit unknown, so binding
    // 0 again needs no call.
    m_Api->BindTextureOnUnit(0, 0, kTexDim2D);
    EXPECT_EQ(s_BindTextureCalls, 0);
    m_Api->BindTextureOnUnit(0, texture, kTexDim2D);
    EXPECT_EQ(s_BindTextureCalls, 1);
    GLES_CALL(*m_Api, glDeleteTextures)(1, &texture);
}

// Each value disturbed here differs from the one the reset must leave, for example an unpack
// alignment of 4 against 1, so a setting the reset skipped would show up.
TEST_F(ApiLayerGLES3, ResetPutsTheContextIntoTheKnownDefaults)
{
    // Disturb the state behind the layer's back first.
    GLES_CALL(*m_Api, glEnable)(GL_DEPTH_TEST);
    GLES_CALL(*m_Api, glEnable)(GL_BLEND);
    GLES_CALL(*m_Api, glDisable)(GL_DITHER);
    GLES_CALL(*m_Api, glDepthMask)(GL_TRUE);
    GLES_CALL(*m_Api, glFrontFace)(GL_CCW);
    GLES_CALL(*m_Api, glActiveTexture)(GL_TEXTURE3);
    GLES_CALL(*m_Api, glPixelStorei)(GL_UNPACK_ALIGNMENT, 4);
    m_Api->ResetGLState(0);
    EXPECT_TRUE(m_Api->IsCacheEnabled());
    struct Enabled { GLenum capability; bool enabled; };
    for (const Enabled& e : {Enabled{GL_DEPTH_TEST, false}, Enabled{GL_BLEND, false}, Enabled{GL_STENCIL_TEST, false},
                             Enabled{GL_POLYGON_OFFSET_FILL, false}, Enabled{GL_SCISSOR_TEST, false}, Enabled{GL_DITHER, true},
                             Enabled{GL_CULL_FACE, true}})
        EXPECT_EQ(IsGLEnabled(e.capability), e.enabled) << std::hex << e.capability;
    struct Value { GLenum name; GLint value; };
    // These defaults are the layer's, not GL's: a fresh context has depth function GL_LESS, depth
    // writes on, counter-clockwise front faces and alignments of 4.
    for (const Value& v : {Value{GL_DEPTH_FUNC, GL_NEVER}, Value{GL_DEPTH_WRITEMASK, GL_FALSE}, Value{GL_CULL_FACE_MODE, GL_BACK},
                           Value{GL_FRONT_FACE, GL_CW}, Value{GL_BLEND_SRC_RGB, GL_ONE}, Value{GL_BLEND_DST_RGB, GL_ZERO},
                           Value{GL_BLEND_SRC_ALPHA, GL_ONE}, Value{GL_BLEND_DST_ALPHA, GL_ZERO}, Value{GL_BLEND_EQUATION_RGB, GL_FUNC_ADD},
                           Value{GL_STENCIL_FUNC, GL_ALWAYS}, Value{GL_STENCIL_BACK_FUNC, GL_ALWAYS}, Value{GL_STENCIL_REF, 0},
                           Value{GL_STENCIL_VALUE_MASK, 0xFF}, Value{GL_STENCIL_FAIL, GL_KEEP}, Value{GL_STENCIL_PASS_DEPTH_PASS, GL_KEEP},
                           Value{GL_STENCIL_WRITEMASK, 0xFF}, Value{GL_CURRENT_PROGRAM, 0}, Value{GL_ACTIVE_TEXTURE, GL_TEXTURE0},
                           Value{GL_TEXTURE_BINDING_2D, 0}, Value{GL_ARRAY_BUFFER_BINDING, 0}, Value{GL_ELEMENT_ARRAY_BUFFER_BINDING, 0},
                           Value{GL_PACK_ALIGNMENT, 1}, Value{GL_UNPACK_ALIGNMENT, 1}, Value{GL_SAMPLER_BINDING, 0}})
        EXPECT_EQ(GetGLInteger(v.name), v.value) << std::hex << v.name;
    GLboolean colorMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask); // not among the layer's entry points
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
    // The expected name is read back from GL instead of being written as a constant, so the check
    // is that the layer's record matches the context.
    EXPECT_EQ(m_Api->GetFramebufferBinding(0), static_cast<GLuint>(GetGLInteger(GL_FRAMEBUFFER_BINDING)));
    EXPECT_EQ(m_Api->GetContextIdentity(), m_Context->GetNativeContext());
}

// If the reset kept the remembered state, the last SetStencilState would be skipped as a repeat
// while GL still held the reset's values, leaving the reference at 0 instead of 5.
TEST_F(ApiLayerGLES3, StencilStateIsForgottenByTheReset)
{
    m_Api->ResetGLState(0);
    s_RealStencilFuncSeparate = reinterpret_cast<decltype(&glStencilFuncSeparate)>(m_Api->GetEntryPoint(kGLES_glStencilFuncSeparate));
    m_Api->SetEntryPoint(kGLES_glStencilFuncSeparate, reinterpret_cast<void*>(&CountingStencilFuncSeparate));
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = kFuncEqual;
    s_StencilFuncCalls = 0;
    m_Api->SetStencilState(&stencil, 5);
    m_Api->SetStencilState(&stencil, 5); // the same object and reference: nothing
    EXPECT_EQ(s_StencilFuncCalls, 2);   // front and back, once
    EXPECT_EQ(GetGLInteger(GL_STENCIL_REF), 5);
    m_Api->ResetGLState(0);
    EXPECT_EQ(GetGLInteger(GL_STENCIL_REF), 0);
    // Zeroed after the reset, because stencil calls made by the reset itself would pass through
    // the same wrapper.
    s_StencilFuncCalls = 0;
    m_Api->SetStencilState(&stencil, 5); // after the reset the same state reaches GL again
    EXPECT_EQ(s_StencilFuncCalls, 2);
    EXPECT_EQ(GetGLInteger(GL_STENCIL_REF), 5);
    EXPECT_EQ(GetGLInteger(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_TRUE(IsGLEnabled(GL_STENCIL_TEST));
}

TEST_F(ApiLayerGLES3, CacheSkipsRepeatedStateAndKeepsUnknownCullModes)
{
    m_Api->ResetGLState(0);
    m_Api->Enable(kGLESBlend);
    EXPECT_TRUE(IsGLEnabled(GL_BLEND));
    GLES_CALL(*m_Api, glDisable)(GL_BLEND); // behind the cache's back
    m_Api->Enable(kGLESBlend);              // the cache believes it is on
    // Blending is still off because the second Enable was dropped. State changed by direct GL
    // calls stays out of step until the layer makes a change of its own or is reset.
    EXPECT_FALSE(IsGLEnabled(GL_BLEND));
    m_Api->SetCullMode(kCullOff);
    EXPECT_FALSE(IsGLEnabled(GL_CULL_FACE));
    // An unknown mode is stored and read back as given, while culling stays off as kCullOff left
    // it.
    m_Api->SetCullMode(3);
    EXPECT_EQ(m_Api->GetCullMode(), 3);
    EXPECT_FALSE(IsGLEnabled(GL_CULL_FACE));
    m_Api->SetCullMode(kCullBack);
    EXPECT_TRUE(IsGLEnabled(GL_CULL_FACE));
    // With separate read and draw targets each binding is its own.
    GLuint framebuffer = 0;
    GLES_CALL(*m_Api, glGenFramebuffers)(1, &framebuffer);
    // The result tells whether the binding changed: true the first time, false for the repeat, and
    // true again for index 1, which has its own record.
    EXPECT_TRUE(m_Api->BindFramebuffer(0, framebuffer));
    EXPECT_FALSE(m_Api->BindFramebuffer(0, framebuffer));
    EXPECT_TRUE(m_Api->BindFramebuffer(1, framebuffer));
    // Both bindings go back to 0 before the delete, so neither record is left naming a deleted
    // framebuffer.
    m_Api->BindFramebuffer(0, 0);
    m_Api->BindFramebuffer(1, 0);
    GLES_CALL(*m_Api, glDeleteFramebuffers)(1, &framebuffer);
}

// GL may give a new program the name of a deleted one. If the layer still recorded the old name as
// bound, binding the new program would be skipped and nothing would be current.
TEST_F(ApiLayerGLES3, DeletingTheCurrentProgramLetsTheNextBindReachGL)
{
    m_Api->ResetGLState(0);
    s_RealUseProgram = reinterpret_cast<decltype(&glUseProgram)>(m_Api->GetEntryPoint(kGLES_glUseProgram));
    m_Api->SetEntryPoint(kGLES_glUseProgram, reinterpret_cast<void*>(&CountingUseProgram));
    GLuint program = m_Api->CreateProgram();
    m_Api->BindProgram(program, false);
    s_UseProgramCalls = 0;
    // Takes the name by reference and overwrites it with kGLESNoObject. GL keeps a deleted program
    // alive while it is current, so the unbind is what lets it go.
    m_Api->DeleteProgram(program);
    EXPECT_EQ(program, kGLESNoObject);
    EXPECT_EQ(s_UseProgramCalls, 1); // the unbind
    EXPECT_EQ(m_Api->GetBoundProgram(), 0u);
    GLuint none = 0;
    // A zero name is left as it is and does not become kGLESNoObject.
    m_Api->DeleteProgram(none);
    EXPECT_EQ(none, 0u);
    GLuint second = m_Api->CreateProgram();
    s_UseProgramCalls = 0;
    m_Api->BindProgram(second, false);
    EXPECT_EQ(s_UseProgramCalls, 1);
    m_Api->DeleteProgram(second);
}

TEST_F(ApiLayerGLES3, AnAttributeWhoseBufferWasDeletedIsPointedAgainEvenAtARecycledName)
{
    m_Api->ResetGLState(0);
    constexpr int kArrayBufferTarget = 1;
    GLuint first = m_Api->CreateBuffer(kArrayBufferTarget, 64, nullptr, GL_STATIC_DRAW);
    m_Api->SetVertexAttrib(0, first, 0, 3, kChannelFormatFloat, 12, 0);
    // The count serves as a baseline: it must stay equal after a repeated pointer and grow once
    // the buffer has been replaced.
    const uint64_t changes = m_Api->GetVertexInputChanges();
    m_Api->SetVertexAttrib(0, first, 0, 3, kChannelFormatFloat, 12, 0);
    EXPECT_EQ(m_Api->GetVertexInputChanges(), changes) << "the same pointer twice reached GL";

    // Deleting the buffer detaches it from the attribute in GL; the next buffer gets its name.
    const GLuint firstName = first;
    m_Api->DeleteBuffer(first);
    s_RealGenBuffers = reinterpret_cast<decltype(&glGenBuffers)>(m_Api->GetEntryPoint(kGLES_glGenBuffers));
    m_Api->SetEntryPoint(kGLES_glGenBuffers, reinterpret_cast<void*>(&RecyclingGenBuffers));
    s_RecycledBufferName = firstName;
    GLuint second = m_Api->CreateBuffer(kArrayBufferTarget, 64, nullptr, GL_STATIC_DRAW);
    // Cleared at once, so the recycled name is handed out for this one buffer only.
    s_RecycledBufferName = 0;
    m_Api->SetEntryPoint(kGLES_glGenBuffers, reinterpret_cast<void*>(s_RealGenBuffers));
    // Stops the test here on a mismatch, since without the same name the next call would differ
    // anyway and prove nothing.
    ASSERT_EQ(second, firstName);
    // Every argument equals the first call's, name included. A cache comparing values alone would
    // skip it and leave the attribute without a buffer.
    m_Api->SetVertexAttrib(0, second, 0, 3, kChannelFormatFloat, 12, 0);
    GLint bound = 0;
    GLES_CALL(*m_Api, glGetVertexAttribiv)(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), second);
    EXPECT_GT(m_Api->GetVertexInputChanges(), changes);
    m_Api->DeleteBuffer(second);
}

TEST(ApiLayerGLESTables, EngineValuesWithoutGLCounterpartAreBeefBeef)
{
    EXPECT_EQ(kGLESInvalidEnum, 0xBEEFBEEFu);
    EXPECT_EQ(TranslateGLESTopology(kPrimitiveQuads), kGLESInvalidEnum);
    EXPECT_EQ(TranslateGLESTopology(kPrimitiveLineStrip), static_cast<GLenum>(GL_LINE_STRIP));
    EXPECT_EQ(TranslateGLESBlendOperation(5), kGLESInvalidEnum);
    // 20 and 36 lie just outside the range 21 to 35, which maps to the advanced KHR blend
    // equations, so both ends are pinned.
    EXPECT_EQ(TranslateGLESBlendOperation(20), kGLESInvalidEnum);
    EXPECT_EQ(TranslateGLESBlendOperation(21), static_cast<GLenum>(GL_MULTIPLY_KHR));
    EXPECT_EQ(TranslateGLESBlendOperation(35), static_cast<GLenum>(GL_HSL_LUMINOSITY_KHR));
    EXPECT_EQ(TranslateGLESBlendOperation(36), kGLESInvalidEnum);
    EXPECT_EQ(TranslateGLESReadDrawBuffer(1), kGLESInvalidEnum);
    // Filter 2 blends between mip levels, so it has a GL value only when the texture has mipmaps.
    EXPECT_EQ(TranslateGLESMinFilter(2, false), kGLESInvalidEnum);
    EXPECT_EQ(TranslateGLESMinFilter(2, true), static_cast<GLenum>(GL_LINEAR_MIPMAP_LINEAR));
    // A disabled comparison must let everything through, hence GL_ALWAYS and not the invalid
    // value.
    EXPECT_EQ(TranslateGLESCompareFunction(kFuncDisabled), static_cast<GLenum>(GL_ALWAYS));
    EXPECT_EQ(TranslateGLESStencilOperation(7), static_cast<GLenum>(GL_DECR_WRAP));
    EXPECT_EQ(TranslateGLESBlendFactor(10), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(GetGLESBufferTarget(8), 0x80EEu);
    EXPECT_STREQ(GetGLESShaderStageName(4), "fragment evaluation shader");
    GLint swizzle[4];
    TranslateGLESSwizzle(8, swizzle);
    EXPECT_EQ(swizzle[0], GL_ALPHA);
    EXPECT_EQ(swizzle[3], GL_BLUE);

    GfxBlendState blend;
    blend.blendOp = 4;
    // 22 falls in the advanced range checked above while the colour operation 4 is a plain GL_MAX,
    // so this state mixes both kinds.
    blend.blendOpAlpha = 22;
    const GLBlendStateGLES translated = TranslateBlendState(blend);
    EXPECT_EQ(translated.mode, 3);
    EXPECT_EQ(translated.factors[0], GL_ONE);
    EXPECT_EQ(translated.equations[0], GL_MAX);
    GfxStencilState stencil;
    stencil.stencilFailOpBack = 2;
    // The position in values matters: index 6 holds the back face's stencil fail operation, and
    // operation 2 becomes GL_REPLACE.
    EXPECT_EQ(TranslateStencilState(stencil).values[6], GL_REPLACE);
}

TEST_F(ApiLayerGLES3, ALabelOfUnknownLengthIsTakenUpToItsEnd)
{
    ASSERT_TRUE(gGraphicsCaps.gl.hasDebugLabel);
    GLuint buffer = 0;
    GLES_CALL(*m_Api, glGenBuffers)(1, &buffer);
    // glGenBuffers only reserves a name. The buffer object comes into being at its first bind, and
    // GL rejects a label for a name without an object.
    GLES_CALL(*m_Api, glBindBuffer)(GL_ARRAY_BUFFER, buffer);
    // Drains errors left by earlier calls, one per glGetError, so that the check below speaks for
    // ObjectLabel alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The device names its objects with length -1, which only the newer label call accepts as is.
    m_Api->ObjectLabel(0, buffer, -1, "Sample Buffer");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    char label[32] = {};
    GLsizei length = 0;
    m_Api->GetObjectLabel(0, buffer, sizeof(label), &length, label);
    EXPECT_STREQ(label, "Sample Buffer");
    // The reported length leaves out the terminating null: 6 + 1 + 6 characters.
    EXPECT_EQ(length, 13);
    GLES_CALL(*m_Api, glDeleteBuffers)(1, &buffer);
}
