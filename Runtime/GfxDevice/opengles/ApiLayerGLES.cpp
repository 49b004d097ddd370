/*
 * Fills a table of OpenGL function pointers for one layer and answers questions about the driver
 * through it. Init makes the layer current, loads the table, then builds the capabilities and
 * enumeration tables on top of it. A function name becomes a slot through its position in the
 * shared entry point list, and a slot generally keeps the first spelling that resolves, with
 * vendor spellings filling what is still empty. HasExtension and the query methods read the same
 * table, so they answer false, null, empty or zero while the slots they need are null.
 */
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"
#include <dlfcn.h>
#include <cstring>
#include <mutex>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/opengles/DebugOutputGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

namespace
{
// Not an owning pointer: the layer whose Init ran last, or null once that layer is destroyed.
ApiLayerGLES* s_CurrentApiLayer = nullptr;

// Generated from the same macro list as the GLESEntryPoint enumeration, so the name at index i
// belongs to the enumerator with value i. Slot lookup by name depends on this.
const char* const kGLESEntryPointNames[] = {
#define ORLEN_GLES_ENTRY_POINT_NAME(name) #name,
    ORLEN_GLES_ENTRY_POINTS(ORLEN_GLES_ENTRY_POINT_NAME)
#undef ORLEN_GLES_ENTRY_POINT_NAME
};

// Linear search by exact name; -1 when the name is not in the list.
int FindGLESEntryPointSlot(const char* name)
{
    for (int slot = 0; slot < kGLESEntryPointCount; ++slot)
        if (std::strcmp(kGLESEntryPointNames[slot], name) == 0)
            return slot;
    return -1;
}

using GetStringFunction = const GLubyte* (*)(GLenum);
using GetStringiFunction = const GLubyte* (*)(GLenum, GLuint);
using GetIntegervFunction = void (*)(GLenum, GLint*);
}

const char* GetGLESEntryPointName(int slot) { return slot >= 0 && slot < kGLESEntryPointCount ? kGLESEntryPointNames[slot] : ""; }

// Looks in the running program first and asks the platform only when that finds nothing. Nothing
// is remembered per name, so each call searches again.
void* ResolveGLESProcAddress(const char* name)
{
    static void* programHandle = nullptr;
    static std::once_flag once;
    // A null path gives a handle for the main program itself. It is opened once, even with several
    // threads calling, and is kept for the life of the process.
    std::call_once(once, [] { programHandle = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY); });
    void* function = programHandle != nullptr ? dlsym(programHandle, name) : nullptr;
    // Extension functions are not among the program's symbols; the EGL driver knows them.
    return function != nullptr ? function : plat::GetGLProcAddress(name);
}

ApiLayerGLES* GetCurrentApiLayerGLES() { return s_CurrentApiLayer; }

// Makes no GL function available yet: the entry points stay null until Init or LoadEntryPoints
// runs.
ApiLayerGLES::ApiLayerGLES()
    : m_EnumTables(new EnumTablesGLES())
{
    m_DebugOutput = new DebugOutputGLES(*this);
    for (int32_t& dimension : m_UnitDimensions)
        dimension = kTexDim2D;
    // Init reads the context again, since another one may be current by then.
    m_ContextIdentity = plat::GetCurrentGLContext();
}

ApiLayerGLES::~ApiLayerGLES()
{
    delete m_EnumTables;
    delete m_DebugOutput;
    // A layer that has since been replaced as the current one must not clear its successor's
    // pointer.
    if (s_CurrentApiLayer == this)
        s_CurrentApiLayer = nullptr;
}

// The order matters. Entry points come first because the later steps are handed this layer to work
// through; the tables are built from the filled capabilities; the render texture formats follow
// once the tables exist. Debug output is last, as its flag is read from the capabilities.
void ApiLayerGLES::Init(GraphicsCaps& caps, int level, GLESProcResolver resolver)
{
    m_ContextIdentity = plat::GetCurrentGLContext();
    s_CurrentApiLayer = this;
    caps.gl.level = level;
    m_Level = level;
    LoadEntryPoints(level, resolver);
    InitGraphicsCapsGLES(*this, caps, level);
    m_EnumTables->Init(caps, level);
    InitRenderTextureFormatCapsGLES(*this, caps);
    if (caps.gl.hasDebugOutput)
        m_DebugOutput->Init();
}

// Clears the table and fills it anew, so wrappers set with SetEntryPoint are lost. The sequence of
// attempts is the order of preference, because load and fallback both leave a filled slot alone.
// The GL_APPLE_sync step is the exception and overwrites what is there.
void ApiLayerGLES::LoadEntryPoints(int level, GLESProcResolver resolver)
{
    // Set here too, not only in Init, because HasExtension chooses its way of asking by the level
    // and is called further down.
    m_Level = level;
    for (void*& slot : m_EntryPoints)
        slot = nullptr;
    // Skips a name that is not in the list, and a slot that already has a function.
    auto load = [&](const char* name) {
        const int slot = FindGLESEntryPointSlot(name);
        if (slot >= 0 && m_EntryPoints[slot] == nullptr)
            m_EntryPoints[slot] = resolver(name);
    };
    // A fallback fills a slot only while it is still empty, and only with a resolved function.
    auto fallback = [&](int slot, const char* name) {
        if (m_EntryPoints[slot] == nullptr)
            m_EntryPoints[slot] = resolver(name);
    };
    // Finds the slot by the plain name but resolves the suffixed one: "glTextureBuffer" with "EXT"
    // puts glTextureBufferEXT into the glTextureBuffer slot. The name must be in the entry point
    // list, since the slot found is used as an index without a test for -1.
    auto fallbackSuffixed = [&](const char* name, const char* suffix) {
        fallback(FindGLESEntryPointSlot(name), (std::string(name) + suffix).c_str());
    };

    // Core, patch, direct-state-access and further core names, each into its own slot. The debug
    // and vendor slots after them are filled by the fallbacks below only.
    for (int slot = 0; slot <= kGLES_glDrawElementsInstancedBaseVertex; ++slot)
        if (slot != kGLES_glPatchParameteri && slot != kGLES_glPatchParameterfv)
            load(kGLESEntryPointNames[slot]);
    // The core name wins, then OES, then EXT.
    load("glPatchParameteri");
    fallback(kGLES_glPatchParameteri, "glPatchParameteriOES");
    fallback(kGLES_glPatchParameteri, "glPatchParameteriEXT");
    load("glPatchParameterfv");
    fallback(kGLES_glPatchParameterfv, "glPatchParameterfvOES");
    fallback(kGLES_glPatchParameterfv, "glPatchParameterfvEXT");

    static const char* const kDirectStateAccessEXTFallbacks[] = {
        "glTextureStorage1D", "glTextureStorage2D", "glTextureStorage2DMultisample", "glTextureStorage3D", "glTextureStorage3DMultisample",
        "glTextureSubImage1D", "glTextureSubImage2D", "glTextureSubImage3D", "glTextureBuffer", "glTextureBufferRange",
        "glTextureParameteri", "glTextureParameterf", "glTextureParameterfv", "glTextureParameteriv",
        "glCompressedTextureSubImage1D", "glCompressedTextureSubImage2D", "glCompressedTextureSubImage3D",
        "glCopyTextureSubImage1D", "glCopyTextureSubImage2D", "glCopyTextureSubImage3D", "glGenerateTextureMipmap",
        "glGetCompressedTextureImage", "glGetTextureImage", "glGetTextureLevelParameterfv", "glGetTextureLevelParameteriv",
        "glGetTextureLevelParameteriiv", "glGetTextureLevelParameteriuiv", "glGetTextureParameterfv", "glGetTextureParameteriv",
        "glNamedBufferData", "glNamedBufferSubData", "glFlushMappedNamedBufferRange", "glMapNamedBufferRange", "glUnmapNamedBuffer",
        "glCheckNamedFramebufferStatus", "glGetNamedFramebufferParameteriv", "glGetNamedFramebufferAttachmentParameteriv",
        "glNamedRenderbufferStorage", "glNamedRenderbufferStorageMultisample",
    };
    for (const char* name : kDirectStateAccessEXTFallbacks)
        fallbackSuffixed(name, "EXT");
    fallback(kGLES_glTextureParameteriiv, "glTextureParameteriiEXT");
    fallback(kGLES_glTextureParameteriuiv, "glTextureParameteriuiEXT");

    // Up to four vendor spellings compete for the glRenderbufferStorageMultisample slot. When the
    // core name did not resolve, the first of EXT, IMG, APPLE and NV that does is kept.
    fallback(kGLES_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT");
    fallback(kGLES_glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT");
    fallback(kGLES_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG");
    fallback(kGLES_glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG");
    fallback(kGLES_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    fallback(kGLES_glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    fallback(kGLES_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");
    fallback(kGLES_glAlphaFuncQCOM, "glAlphaFuncQCOM");

    // The first three names must stay in front: the ARB loop below takes them by index.
    static const char* const kDebugNames[] = {"glDebugMessageControl", "glDebugMessageCallback", "glDebugMessageInsert", "glObjectLabel",
                                              "glGetObjectLabel", "glPushDebugGroup", "glPopDebugGroup"};
    for (const char* name : kDebugNames)
    {
        // On ES levels these functions are looked up with the KHR suffix, on desktop levels under
        // their plain names. A level that is neither gets only the ARB attempts.
        if (IsGLLevelES(level))
            fallbackSuffixed(name, "KHR");
        else if (IsGLLevelDesktop(level))
            fallback(FindGLESEntryPointSlot(name), name);
    }
    // Tried at every level, but only control, callback and insert, and only where the slot is
    // still empty.
    for (int i = 0; i < 3; ++i)
        fallbackSuffixed(kDebugNames[i], "ARB");
    fallback(kGLES_glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    fallback(kGLES_glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    fallback(kGLES_glLabelObjectEXT, "glLabelObjectEXT");
    fallback(kGLES_glGetObjectLabelEXT, "glGetObjectLabelEXT");

    // No extension test here: a slot that already has the core function keeps it, and a suffixed
    // name that does not resolve leaves the slot null.
    for (const char* name : {"glGenQueries", "glDeleteQueries", "glBeginQuery", "glEndQuery", "glQueryCounter", "glGetQueryObjectui64v", "glGetQueryObjectuiv"})
        fallbackSuffixed(name, "EXT");
    fallbackSuffixed("glQueryCounter", "NV");
    fallbackSuffixed("glGetQueryObjectui64v", "NV");

    // Fallbacks that need the extension; the extension test reads the slots loaded above.
    if (HasExtension("GL_OES_texture_3D"))
    {
        fallback(kGLES_glTexImage3D, "glTexImage3DOES");
        fallback(kGLES_glTexSubImage3D, "glTexSubImage3DOES");
    }
    if (HasExtension("GL_OES_vertex_array_object"))
        for (const char* name : {"glBindVertexArray", "glDeleteVertexArrays", "glGenVertexArrays"})
            fallbackSuffixed(name, "OES");
    if (HasExtension("GL_EXT_disjoint_timer_query"))
        fallback(kGLES_glGenQueries, "glGenQueriesEXT");
    // EXT is preferred when both extensions are listed; the NV name is then not tried at all.
    if (HasExtension("GL_EXT_draw_buffers"))
        fallback(kGLES_glDrawBuffers, "glDrawBuffersEXT");
    else if (HasExtension("GL_NV_draw_buffers"))
        fallback(kGLES_glDrawBuffers, "glDrawBuffersNV");
    if (HasExtension("GL_NV_read_buffer"))
        fallback(kGLES_glReadBuffer, "glReadBufferNV");
    if (HasExtension("GL_NV_framebuffer_blit"))
        fallback(kGLES_glBlitFramebuffer, "glBlitFramebufferNV");
    // glDiscardFramebufferEXT takes the same parameters as glInvalidateFramebuffer, so callers can
    // use the one slot for either.
    if (HasExtension("GL_EXT_discard_framebuffer"))
        fallback(kGLES_glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (HasExtension("GL_EXT_map_buffer_range"))
    {
        fallback(kGLES_glMapBufferRange, "glMapBufferRangeEXT");
        fallback(kGLES_glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
        fallback(kGLES_glUnmapBuffer, "glUnmapBufferOES");
        fallback(kGLES_glUnmapBuffer, "glUnmapBufferEXT");
    }
    if (HasExtension("GL_OES_map_buffer"))
    {
        fallback(kGLES_glMapBufferOES, "glMapBufferOES");
        // Has an effect only when neither the core name nor the map_buffer_range block above
        // supplied an unmap function.
        fallback(kGLES_glUnmapBuffer, "glUnmapBufferOES");
    }
    if (HasExtension("GL_OES_get_program_binary"))
    {
        fallback(kGLES_glGetProgramBinary, "glGetProgramBinaryOES");
        fallback(kGLES_glProgramBinary, "glProgramBinaryOES");
    }
    if (HasExtension("GL_OES_draw_elements_base_vertex"))
    {
        fallback(kGLES_glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES");
        fallback(kGLES_glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES");
    }
    else if (HasExtension("GL_EXT_draw_elements_base_vertex"))
    {
        fallback(kGLES_glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT");
        fallback(kGLES_glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT");
    }
    if (HasExtension("GL_EXT_texture_storage"))
    {
        fallback(kGLES_glTexStorage2D, "glTexStorage2DEXT");
        fallback(kGLES_glTexStorage3D, "glTexStorage3DEXT");
    }
    // ES 2 has fences only through the extension; the core names resolve there all the same, so
    // they give way to its own.
    if (level == kGLLevelES20 && HasExtension("GL_APPLE_sync"))
        for (const char* name : {"glFenceSync", "glClientWaitSync", "glDeleteSync"})
            m_EntryPoints[FindGLESEntryPointSlot(name)] = resolver((std::string(name) + "APPLE").c_str());
    if (HasExtension("GL_KHR_blend_equation_advanced"))
        fallback(kGLES_glBlendBarrier, "glBlendBarrierKHR");
    else if (HasExtension("GL_NV_blend_equation_advanced"))
        fallback(kGLES_glBlendBarrier, "glBlendBarrierNV");
}

// Asks the driver on every call and caches nothing. It works through this layer's own slots, so
// glGetString, or glGetIntegerv with glGetStringi, must be loaded before it can answer true.
bool ApiLayerGLES::HasExtension(const char* name) const
{
    // With this option every extension counts as absent, which also skips the guarded fallbacks in
    // LoadEntryPoints. Those without a guard still run.
    if (HasCommandLineOption("no-extensions"))
        return false;
    // ES 2.0 has no glGetStringi; it reports all extensions in one string separated by spaces. The
    // other levels are asked name by name.
    if (m_Level == kGLLevelES20)
    {
        auto getString = Entry<GetStringFunction>(kGLES_glGetString);
        const char* extensions = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_EXTENSIONS)) : nullptr;
        if (extensions == nullptr)
            return false;
        // Only the first occurrence counts, as a whole word.
        const char* found = std::strstr(extensions, name);
        if (found == nullptr)
            return false;
        // Rejects a match that is only the start of a longer name: GL_EXT_texture_storage is not
        // satisfied by GL_EXT_texture_storage_compression, where the next character is an
        // underscore.
        const char after = found[std::strlen(name)];
        return after == '\0' || after == ' ';
    }
    auto getIntegerv = Entry<GetIntegervFunction>(kGLES_glGetIntegerv);
    auto getStringi = Entry<GetStringiFunction>(kGLES_glGetStringi);
    if (getIntegerv == nullptr || getStringi == nullptr)
        return false;
    // Stays 0 if the query fails, so the loop is skipped and the answer is false.
    GLint count = 0;
    getIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// Reports what the driver lists, whatever the no-extensions option says. On ES 2.0 this is the
// driver's string as it is; elsewhere each name gets a space in front, so two names give " A B"
// with a leading space.
std::string ApiLayerGLES::GetExtensionsString() const
{
    if (m_Level == kGLLevelES20)
    {
        const char* extensions = GetDriverString(3);
        return extensions != nullptr ? extensions : "";
    }
    std::string result;
    auto getStringi = Entry<GetStringiFunction>(kGLES_glGetStringi);
    const GLint count = GetInteger(GL_NUM_EXTENSIONS);
    for (GLint i = 0; getStringi != nullptr && i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        result += " ";
        result += extension != nullptr ? extension : "";
    }
    return result;
}

const char* ApiLayerGLES::GetDriverString(int index) const
{
    auto getString = Entry<GetStringFunction>(kGLES_glGetString);
    // GL_VENDOR, GL_RENDERER, GL_VERSION and GL_EXTENSIONS are consecutive values from 0x1F00, so
    // index 2 gives 0x1F02, the version. An index outside 0 to 3 asks for some other value.
    return getString != nullptr ? reinterpret_cast<const char*>(getString(GL_VENDOR + static_cast<GLenum>(index))) : nullptr;
}

GLint ApiLayerGLES::GetInteger(GLenum name) const
{
    // The result when the entry point is missing, and also when GL rejects the name, since a
    // failed query writes nothing. Callers cannot tell this from a real 0.
    GLint value = 0;
    if (auto getIntegerv = Entry<GetIntegervFunction>(kGLES_glGetIntegerv))
        getIntegerv(name, &value);
    return value;
}

// Entries that are not queried stay 0. The choice follows the global gGraphicsCaps, not the
// capabilities given to Init, so the global must be filled beforehand.
void ApiLayerGLES::QueryFramebufferBits(GLint bits[10]) const
{
    for (int i = 0; i < 10; ++i)
        bits[i] = 0;
    bits[0] = GetInteger(GL_RED_BITS);
    bits[1] = GetInteger(GL_GREEN_BITS);
    bits[2] = GetInteger(GL_BLUE_BITS);
    bits[3] = GetInteger(GL_ALPHA_BITS);
    bits[4] = GetInteger(GL_DEPTH_BITS);
    const GraphicsCaps& caps = gGraphicsCaps;
    if (caps.hasPackedDepthStencil)
        bits[5] = GetInteger(GL_STENCIL_BITS);
    if (caps.hasMultiSample)
    {
        bits[6] = GetInteger(GL_SAMPLES);
        bits[7] = GetInteger(GL_SAMPLE_BUFFERS);
    }
    // These two names come from an NV extension; asking a driver without it would raise a GL
    // error.
    if (caps.gl.hasCoverageSample)
    {
        bits[8] = GetInteger(GL_COVERAGE_SAMPLES_NV);
        bits[9] = GetInteger(GL_COVERAGE_BUFFERS_NV);
    }
}
