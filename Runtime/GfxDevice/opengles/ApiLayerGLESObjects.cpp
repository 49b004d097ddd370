/*
 * Creates, fills, copies and deletes the GL objects behind the graphics device, and issues its
 * blits, draws, clears and debug labels. Buffer, texture-storage, renderbuffer and blit code picks
 * between calls that name the object directly and calls that act on a bind point, according to
 * gGraphicsCaps.gl.directStateAccess. The bind-point routes share the binding mirrors kept in
 * members such as m_BufferBindings, m_UnitTextures and m_FramebufferBindings, so code that changes
 * a GL binding has to keep its mirror in step. Deletion therefore clears mirrored bindings before
 * the name goes back to GL, which may hand the same number out again. Texture work on the
 * bind-point route borrows the active unit and puts its former texture back afterwards.
 */
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
constexpr GLenum kGLESScaledResolveFastest = 0x90BA; // GL_SCALED_RESOLVE_FASTEST_EXT
constexpr GLenum kGLESTextureLodBias = 0x8501;       // GL_TEXTURE_LOD_BIAS
// Slot of GL_COPY_WRITE_BUFFER in m_BufferBindings; the matching read target sits in slot 3.
constexpr int kCopyWriteBufferIndex = 2;

// Two values mean "no object": 0, which GL reserves, and kGLESNoObject, which the delete methods
// here store in the caller's variable. Accepting neither makes a second delete through the same
// variable do nothing.
bool IsValidGLESName(GLuint name) { return name != 0 && name != kGLESNoObject; }
bool IsCompressedGLESRow(const GLenum* row) { return (row[kGLESTextureFlags] & kGLESTextureFlagCompressed) != 0; }
}

// Both ends of the range are checked because dimension indexes a table directly; a value below 0
// or above kTexDimCube yields kGLESInvalidEnum instead of an out-of-bounds read.
GLenum ApiLayerGLES::GetTextureTarget(int dimension) const
{
    return dimension >= 0 && dimension <= kTexDimCube ? m_EnumTables->textureTargets[dimension] : kGLESInvalidEnum;
}

// Returns a new buffer with storage of the given size. Null data allocates the storage and leaves
// its contents undefined. On the bind-point route the buffer stays bound to the target of
// targetIndex afterwards.
GLuint ApiLayerGLES::CreateBuffer(int targetIndex, size_t size, const void* data, GLenum usage)
{
    // Three levels matter here: 2 creates a finished object with glCreateBuffers, 1 has the
    // glNamed* calls but takes its names from glGenBuffers, and 0 does everything through a bind
    // point.
    const int access = gGraphicsCaps.gl.directStateAccess;
    GLuint buffer = 0;
    if (access == 2)
        GLES_CALL_AS(*this, glCreateBuffers, void(GLsizei, GLuint*))(1, &buffer);
    else
        GLES_CALL(*this, glGenBuffers)(1, &buffer);
    if (access == 0)
    {
        // BindBuffer returns the GL target that belongs to targetIndex, so binding and looking up
        // the enum are one step; the other buffer methods nest the call inside the argument list
        // for the same reason.
        const GLenum target = BindBuffer(buffer, targetIndex);
        GLES_CALL(*this, glBufferData)(target, static_cast<GLsizeiptr>(size), data, usage);
        return buffer;
    }
    if (access == 1)
        BindBuffer(buffer, targetIndex); // the name becomes an object only once bound
    GLES_CALL_AS(*this, glNamedBufferData, void(GLuint, GLsizeiptr, const void*, GLenum))(buffer, static_cast<GLsizeiptr>(size), data, usage);
    return buffer;
}

// Respecifies the whole data store, so the old contents and size are gone even when the new size
// is smaller. Use BufferSubData to change a part and keep the rest. targetIndex matters only
// without direct access, where it decides which binding is replaced.
void ApiLayerGLES::BufferData(GLuint buffer, int targetIndex, size_t size, const void* data, GLenum usage)
{
    if (gGraphicsCaps.gl.directStateAccess != 0)
        GLES_CALL_AS(*this, glNamedBufferData, void(GLuint, GLsizeiptr, const void*, GLenum))(buffer, static_cast<GLsizeiptr>(size), data, usage);
    else
        GLES_CALL(*this, glBufferData)(BindBuffer(buffer, targetIndex), static_cast<GLsizeiptr>(size), data, usage);
}

// Overwrites bytes offset to offset + size of the existing store. GL rejects a range that runs
// past the end, so the store must have been sized first by CreateBuffer or BufferData.
void ApiLayerGLES::BufferSubData(GLuint buffer, int targetIndex, size_t offset, size_t size, const void* data)
{
    if (gGraphicsCaps.gl.directStateAccess != 0)
        GLES_CALL_AS(*this, glNamedBufferSubData, void(GLuint, GLintptr, GLsizeiptr, const void*))(buffer, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    else
        GLES_CALL(*this, glBufferSubData)(BindBuffer(buffer, targetIndex), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

// Maps length bytes from offset and returns GL's pointer to the first of them, or null when GL
// refuses the mapping. The access bits go through unchanged, so a caller that plans to use
// FlushMappedBuffer must include GL_MAP_FLUSH_EXPLICIT_BIT here.
void* ApiLayerGLES::MapBuffer(GLuint buffer, int targetIndex, size_t offset, size_t length, GLbitfield access)
{
    if (gGraphicsCaps.gl.directStateAccess != 0)
        return GLES_CALL_AS(*this, glMapNamedBufferRange, void*(GLuint, GLintptr, GLsizeiptr, GLbitfield))(buffer, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length), access);
    return GLES_CALL(*this, glMapBufferRange)(BindBuffer(buffer, targetIndex), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length), access);
}

// The mapping belongs to the buffer and not to the bind point, so targetIndex need not be the one
// given to MapBuffer. Pointers obtained from the mapping are invalid after this call.
void ApiLayerGLES::UnmapBuffer(GLuint buffer, int targetIndex)
{
    if (gGraphicsCaps.gl.directStateAccess != 0)
        GLES_CALL_AS(*this, glUnmapNamedBuffer, GLboolean(GLuint))(buffer);
    else
        GLES_CALL(*this, glUnmapBuffer)(BindBuffer(buffer, targetIndex));
}

// The offset counts from the start of the mapped range, not from the start of the buffer. With a
// mapping made at offset 256, bytes 320 to 383 of the buffer are flushed by offset 64 and length
// 64.
void ApiLayerGLES::FlushMappedBuffer(GLuint buffer, int targetIndex, size_t offset, size_t length)
{
    if (gGraphicsCaps.gl.directStateAccess != 0)
        GLES_CALL_AS(*this, glFlushMappedNamedBufferRange, void(GLuint, GLintptr, GLsizeiptr))(buffer, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length));
    else
        GLES_CALL(*this, glFlushMappedBufferRange)(BindBuffer(buffer, targetIndex), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(length));
}

// Uses the two copy targets, so the vertex and index buffer bindings stay as they are. Source and
// destination may be the same buffer only if the two ranges do not overlap; GL raises an error
// otherwise.
void ApiLayerGLES::CopyBufferSubData(GLuint readBuffer, GLuint writeBuffer, size_t readOffset, size_t writeOffset, size_t size)
{
    BindBuffer(writeBuffer, kCopyWriteBufferIndex);
    // The read side does its own cache check: the bind is skipped only when caching is on and slot
    // 3 already holds this buffer. The mirror is written together with the bind, so the two cannot
    // drift apart.
    if (!m_CacheEnabled || m_BufferBindings[3] != readBuffer)
    {
        m_BufferBindings[3] = readBuffer;
        GLES_CALL(*this, glBindBuffer)(GL_COPY_READ_BUFFER, readBuffer);
    }
    GLES_CALL(*this, glCopyBufferSubData)(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(readOffset),
                                          static_cast<GLintptr>(writeOffset), static_cast<GLsizeiptr>(size));
}

// Removes the buffer from each binding the mirrors record, deletes it and sets the caller's
// variable to kGLESNoObject. A mirror that kept the old name would make a later buffer with the
// same number look already bound, and its bind would be skipped.
void ApiLayerGLES::DeleteBuffer(GLuint& buffer)
{
    if (!IsValidGLESName(buffer))
        return;
    const GraphicsCaps& caps = gGraphicsCaps;
    if (m_BufferBindings[1] == buffer)
    {
        m_BufferBindings[1] = 0;
        GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, 0);
    }
    // The index buffer binding is part of the vertex array state, so clearing it also needs
    // MarkElementArrayDirty, which the array buffer binding above does not.
    if (m_BufferBindings[0] == buffer)
    {
        m_BufferBindings[0] = 0;
        GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
        MarkElementArrayDirty();
    }
    // These targets exist only with certain features. Testing the capability first keeps an enum
    // that the context does not know from reaching glBindBuffer, where it would raise an error.
    const struct { int index; bool available; } kOptionalTargets[] = {
        {9, caps.gl.hasQueryBufferObject}, {8, caps.gl.hasIndirectParameters}, {3, caps.gl.hasCopyBuffer}, {2, caps.gl.hasCopyBuffer},
        {6, caps.hasComputeShaders}, {7, caps.gl.hasDrawIndirect},
    };
    for (const auto& target : kOptionalTargets)
        if (target.available && m_BufferBindings[target.index] == buffer)
        {
            m_BufferBindings[target.index] = 0;
            GLES_CALL(*this, glBindBuffer)(GetGLESBufferTarget(target.index), 0);
        }
    // Indexed bindings are separate from the general ones, and one buffer can sit in several slots
    // at once, so the scan runs through the whole array and does not stop at the first match.
    auto unbindIndexed = [&](GLuint* bindings, int count, GLenum target) {
        for (int slot = 0; slot < count; ++slot)
            if (bindings[slot] == buffer)
            {
                GLES_CALL(*this, glBindBufferBase)(target, static_cast<GLuint>(slot), 0);
                bindings[slot] = 0;
            }
    };
    // The counts are the lengths scanned in the mirror arrays. A change to the size of one of
    // those members has to be repeated here, or slots are missed or read past the end.
    unbindIndexed(m_UniformBufferBindings, 64, GL_UNIFORM_BUFFER);
    unbindIndexed(m_TransformFeedbackBindings, 4, GL_TRANSFORM_FEEDBACK_BUFFER);
    unbindIndexed(m_ShaderStorageBindings, 24, GL_SHADER_STORAGE_BUFFER);
    unbindIndexed(m_AtomicCounterBindings, 8, GL_ATOMIC_COUNTER_BUFFER);
    // GL detaches the buffer from the bound vertex array's attributes: an attribute that read it
    // must be pointed again, even at a new buffer that gets the same name.
    for (VertexAttribKeyGLES& key : m_VertexAttributes)
        if (key.buffer == buffer)
        {
            key = VertexAttribKeyGLES();
            // Counted once per cleared attribute: a buffer that fed three attributes raises
            // m_VertexInputChanges by 3.
            ++m_VertexInputChanges;
        }
    GLES_CALL(*this, glDeleteBuffers)(1, &buffer);
    buffer = kGLESNoObject;
}

GLuint ApiLayerGLES::CreateVertexArray()
{
    GLuint vertexArray = 0;
    GLES_CALL(*this, glGenVertexArrays)(1, &vertexArray);
    return vertexArray;
}

// Resets the caller's variable to 0, not to kGLESNoObject as the buffer and texture deletes do. GL
// ignores the name 0, so deleting twice is harmless.
void ApiLayerGLES::DeleteVertexArray(GLuint& vertexArray)
{
    GLES_CALL(*this, glDeleteVertexArrays)(1, &vertexArray);
    ++m_VertexInputChanges;
    // GL itself falls back to vertex array 0 when the bound one is deleted, so only the mirror
    // needs correcting and no bind call is made.
    if (m_VertexArray == vertexArray)
        m_VertexArray = 0;
    vertexArray = 0;
}

// Only level 2 yields a complete object with its type fixed by dimension. At the other levels
// glGenTextures merely reserves a name, and the first bind to a target decides the type.
GLuint ApiLayerGLES::CreateTexture(int dimension)
{
    GLuint texture = 0;
    if (gGraphicsCaps.gl.directStateAccess == 2)
        GLES_CALL_AS(*this, glCreateTextures, void(GLenum, GLsizei, GLuint*))(GetTextureTarget(dimension), 1, &texture);
    else
        GLES_CALL(*this, glGenTextures)(1, &texture);
    return texture;
}

GLuint ApiLayerGLES::CreateTextureWithStorage(int dimension, int mipCount, int format, bool sRGB, int width, int height, int depth, bool generateMips)
{
    const GLuint texture = CreateTexture(dimension);
    TextureStorage(texture, dimension, mipCount, format, sRGB, width, height, depth, generateMips);
    return texture;
}

// Allocates all mip levels and sets default sampling state, without uploading pixels. With sRGB
// set, the internal format comes from the sRGB column of the same table row. A mipCount below 1 is
// treated as 1.
void ApiLayerGLES::TextureStorage(GLuint texture, int dimension, int mipCount, int format, bool sRGB, int width, int height, int depth, bool generateMips)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    // Clamping keeps an out-of-range format inside the table: a negative one reads the first row,
    // one that is too large the last.
    const GLenum* row = m_EnumTables->textureFormats[std::clamp(format, 0, kTextureFormatCount - 1)];
    const GLenum internal = sRGB ? row[kGLESTextureSRGBInternal] : row[kGLESTextureInternal];
    const GLenum target = GetTextureTarget(dimension);
    mipCount = std::max(mipCount, 1);
    // Cube maps take the two-dimensional storage calls: six faces of one size.
    const bool layered = dimension == kTexDim3D;
    // This route addresses the texture by name, so no texture unit changes and the early return
    // has nothing to restore.
    if (caps.gl.directStateAccess != 0)
    {
        if (layered)
            GLES_CALL_AS(*this, glTextureStorage3D, void(GLuint, GLsizei, GLenum, GLsizei, GLsizei, GLsizei))(texture, mipCount, internal, width, height, depth);
        else
            GLES_CALL_AS(*this, glTextureStorage2D, void(GLuint, GLsizei, GLenum, GLsizei, GLsizei))(texture, mipCount, internal, width, height);
        if (caps.gl.hasMipBaseLevel)
            GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_BASE_LEVEL, 0);
        // The last level is a zero-based index: 7 mips give a maximum level of 6. Without the
        // limit GL would expect a chain down to 1x1 and treat a shorter one as incomplete when
        // sampled with mipmaps.
        if (caps.hasMipMaxLevel)
            GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
        // GL's own default minification filter reads mipmaps, so a texture with a single level
        // gets a filter that does not.
        GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_MIN_FILTER, mipCount > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (caps.has3DTexture)
            GLES_CALL_AS(*this, glTextureParameteri, void(GLuint, GLenum, GLint))(texture, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        if (generateMips)
            GLES_CALL_AS(*this, glGenerateTextureMipmap, void(GLuint))(texture);
        return;
    }

    // m_ActiveUnit is clamped before it indexes the mirrors, since it can hold a value outside the
    // array; DeleteTexture likewise tests it for being negative. Texture and dimension are both
    // saved because restoring the binding needs the pair.
    const int unit = std::clamp(m_ActiveUnit, 0, kMaxTextureUnits - 1);
    const GLuint previousTexture = m_UnitTextures[unit];
    const int previousDimension = m_UnitDimensions[unit];
    BindTexture(texture, dimension);
    if (caps.gl.hasTextureStorage)
    {
        if (layered)
            GLES_CALL(*this, glTexStorage3D)(target, mipCount, internal, width, height, depth);
        else
            GLES_CALL(*this, glTexStorage2D)(target, mipCount, internal, width, height);
    }
    else
    {
        // Without immutable storage each level is specified separately, with null pixels so that
        // only memory is reserved. Sizes halve per level and stop at 1: a 64x16 texture has 2x1 at
        // level 5, where 16 >> 5 would be 0.
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = std::max(1, width >> level), h = std::max(1, height >> level), d = std::max(1, depth >> level);
            if (IsCompressedGLESRow(row))
            {
                if (!layered)
                    GLES_CALL(*this, glCompressedTexImage2D)(target, level, internal, w, h, 0,
                                                             static_cast<GLsizei>(CalculateImageSize(w, h, format) * size_t(d)), nullptr);
            }
            else if (layered)
                GLES_CALL(*this, glTexImage3D)(target, level, static_cast<GLint>(internal), w, h, d, 0, row[kGLESTextureFormat], row[kGLESTextureType], nullptr);
            else if (dimension == kTexDimCube)
                for (GLenum face = 0; face < 6; ++face)
                    GLES_CALL(*this, glTexImage2D)(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, static_cast<GLint>(internal), w, h, 0,
                                                   row[kGLESTextureFormat], row[kGLESTextureType], nullptr);
            else
                GLES_CALL(*this, glTexImage2D)(target, level, static_cast<GLint>(internal), w, h, 0, row[kGLESTextureFormat], row[kGLESTextureType], nullptr);
        }
    }
    if (caps.gl.hasMipBaseLevel)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_BASE_LEVEL, 0);
    if (caps.hasMipMaxLevel)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    // Generation comes after the maximum level is set, because that limit also bounds which levels
    // GL generates: with a mipCount of 4 it stops at level 3.
    if (generateMips)
        GLES_CALL(*this, glGenerateMipmap)(target);
    // Sampling parameters go to whatever texture is bound to the target, so this has to run before
    // the previous texture is put back.
    SetTextureSampling(dimension, 0, 1, 0, false, 0.0f);
    BindTexture(previousTexture, previousDimension);
}

// Acts on the texture currently bound to the dimension's target on the active unit; the caller
// binds it first. The parameters are stored in the texture object and outlast the binding.
void ApiLayerGLES::SetTextureSampling(int dimension, int filter, int wrap, int anisoLevel, bool mipmapped, float lodBias)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const GLenum target = GetTextureTarget(dimension);
    const GLint wrapMode = static_cast<GLint>(TranslateGLESWrapMode(wrap));
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_S, wrapMode);
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTexture)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_R, wrapMode);
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(TranslateGLESMagFilter(filter)));
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(TranslateGLESMinFilter(filter, mipmapped)));
    // The request is capped at the device limit, so 16 on a device with a maximum of 8 sets 8. A
    // level of 0 or less sends nothing, which leaves an earlier anisotropy value in force instead
    // of resetting it.
    if (anisoLevel > 0 && caps.hasAnisoFilter)
        GLES_CALL(*this, glTexParameterf)(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::min(anisoLevel, caps.maxAnisoLevel)));
    if (caps.hasMipLevelBias)
        GLES_CALL(*this, glTexParameterf)(target, kGLESTextureLodBias, lodBias);
}

// Sets which source channel each of the four output channels reads, again on the currently bound
// texture. names and sources are parallel arrays in R, G, B, A order.
void ApiLayerGLES::SetTextureSwizzle(int dimension, int swizzle)
{
    GLint sources[4];
    TranslateGLESSwizzle(swizzle, sources);
    const GLenum target = GetTextureTarget(dimension);
    const GLenum names[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    for (int i = 0; i < 4; ++i)
        GLES_CALL(*this, glTexParameteri)(target, names[i], sources[i]);
}

// Checks that the data covers the image and puts GL's unpack state into a known form. Returns
// false, after logging and before any GL call, when the data is too short; callers must then skip
// the upload, as GL would read past the end of the memory.
bool ApiLayerGLES::PrepareUnpack(int width, int height, int depth, int format, size_t dataSize)
{
    // The size of one slice times the slice count, with a depth of 0 or less counted as 1. The
    // product is formed in size_t, so large volumes do not overflow int.
    const size_t needed = CalculateImageSize(width, height, format) * size_t(std::max(depth, 1));
    if (dataSize < needed)
    {
        ErrorString(Format("Texture upload of %dx%dx%d (format %d) refused: it needs %zu bytes, the data holds %zu", width, height, depth, format,
                           needed, dataSize));
        return false;
    }
    // Rows are expected without padding. A row of 5 pixels at 3 bytes each takes 15 bytes, but
    // GL's default alignment of 4 would step 16 and skew each following row.
    GLES_CALL(*this, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    // OpenGL ES 2.0 does not have these parameters. Elsewhere they are zeroed because they persist
    // between uploads, and leftovers from another upload would shift where GL reads.
    if (m_Level != kGLLevelES20)
    {
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_ROW_LENGTH, 0);
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_SKIP_ROWS, 0);
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_SKIP_PIXELS, 0);
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_IMAGE_HEIGHT, 0);
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_SKIP_IMAGES, 0);
    }
    return true;
}

// Uploads one full level of the texture bound on the active unit. target is passed apart from
// dimension so that a cube map can name a single face while dimension still selects the
// two-dimensional calls. Null data skips the size check and the unpack setup.
void ApiLayerGLES::UploadTextureImage(int dimension, GLenum target, int format, bool sRGB, int level, int width, int height, int depth, const void* data,
                                      size_t dataSize)
{
    if (data != nullptr && !PrepareUnpack(width, height, dimension == kTexDim3D ? depth : 1, format, dataSize))
        return;
    const GraphicsCaps& caps = gGraphicsCaps;
    const GLenum* row = m_EnumTables->textureFormats[std::clamp(format, 0, kTextureFormatCount - 1)];
    const GLenum internal = sRGB ? row[kGLESTextureSRGBInternal] : row[kGLESTextureInternal];
    const bool compressed = IsCompressedGLESRow(row);
    const GLsizei compressedSize = static_cast<GLsizei>(CalculateImageSize(width, height, format));
    // Immutable storage cannot be respecified, so formats flagged for it are filled with the
    // sub-image calls, which need the level to exist already. Other formats define size and
    // contents together in the calls further down.
    if (caps.gl.hasTextureStorage && (row[kGLESTextureFlags] & kGLESTextureFlagStorage) != 0)
    {
        if (compressed)
            GLES_CALL(*this, glCompressedTexSubImage2D)(target, level, 0, 0, width, height, internal, compressedSize, data);
        else if (dimension == kTexDim2D || dimension == kTexDimCube)
            GLES_CALL(*this, glTexSubImage2D)(target, level, 0, 0, width, height, row[kGLESTextureFormat], row[kGLESTextureType], data);
        else
            GLES_CALL(*this, glTexSubImage3D)(target, level, 0, 0, 0, width, height, depth, row[kGLESTextureFormat], row[kGLESTextureType], data);
        return;
    }
    if (compressed)
        GLES_CALL(*this, glCompressedTexImage2D)(target, level, internal, width, height, 0, compressedSize, data);
    else if (dimension == kTexDim2D || dimension == kTexDimCube)
        GLES_CALL(*this, glTexImage2D)(target, level, static_cast<GLint>(internal), width, height, 0, row[kGLESTextureFormat], row[kGLESTextureType], data);
    else if (dimension == kTexDim3D && caps.has3DTexture)
        GLES_CALL(*this, glTexImage3D)(target, level, static_cast<GLint>(internal), width, height, depth, 0, row[kGLESTextureFormat], row[kGLESTextureType], data);
}

// Replaces a region of one existing level of a named texture, binding it temporarily. Data that is
// too short returns before the bind, so the binding state is untouched in that case. For formats
// stored in 4x4 blocks GL wants offsets on block edges: x = 8 is accepted, x = 6 is not.
void ApiLayerGLES::UploadTextureSubData(GLuint texture, int dimension, int level, int format, bool sRGB, int x, int y, int z, int width, int height,
                                        int depth, size_t byteSize, const void* data)
{
    if (data != nullptr && !PrepareUnpack(width, height, dimension == kTexDim3D ? depth : 1, format, byteSize))
        return;
    const GLenum* row = m_EnumTables->textureFormats[std::clamp(format, 0, kTextureFormatCount - 1)];
    const GLenum internal = sRGB ? row[kGLESTextureSRGBInternal] : row[kGLESTextureInternal];
    const int unit = std::clamp(m_ActiveUnit, 0, kMaxTextureUnits - 1);
    const GLuint previousTexture = m_UnitTextures[unit];
    const int previousDimension = m_UnitDimensions[unit];
    BindTexture(texture, dimension);
    const GLenum target = GetTextureTarget(dimension);
    if (IsCompressedGLESRow(row))
        GLES_CALL(*this, glCompressedTexSubImage2D)(target, level, x, y, width, height, internal, static_cast<GLsizei>(byteSize), data);
    else if (dimension != kTexDim3D)
        GLES_CALL(*this, glTexSubImage2D)(target, level, x, y, width, height, row[kGLESTextureFormat], row[kGLESTextureType], data);
    else if (gGraphicsCaps.has3DTexture)
        GLES_CALL(*this, glTexSubImage3D)(target, level, x, y, z, width, height, depth, row[kGLESTextureFormat], row[kGLESTextureType], data);
    BindTexture(previousTexture, previousDimension);
}

// Rebuilds the smaller levels from the base level, so it belongs after the base level's upload;
// later changes to that level do not carry over by themselves.
void ApiLayerGLES::GenerateMipmap(GLuint texture, int dimension)
{
    const int unit = std::clamp(m_ActiveUnit, 0, kMaxTextureUnits - 1);
    const GLuint previousTexture = m_UnitTextures[unit];
    const int previousDimension = m_UnitDimensions[unit];
    BindTexture(texture, dimension);
    GLES_CALL(*this, glGenerateMipmap)(GetTextureTarget(dimension));
    BindTexture(previousTexture, previousDimension);
}

// Unbinds the texture from each unit that the mirror lists, deletes it and stores kGLESNoObject. A
// stale mirror entry would make a new texture that gets the same number appear bound already.
void ApiLayerGLES::DeleteTexture(GLuint& texture)
{
    if (!IsValidGLESName(texture))
        return;
    const int previousUnit = m_ActiveUnit;
    // The scan stops at the smaller of the device's unit count and the mirror's size, so it
    // neither selects a unit the device lacks nor reads past the arrays.
    const int units = std::min(gGraphicsCaps.maxTexImageUnits, kMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit)
        if (m_UnitTextures[unit] == texture)
            BindTextureOnUnit(unit, 0, m_UnitDimensions[unit]);
    // Unbinding can leave another unit active, so the earlier one is selected again. With caching
    // off this happens even when m_ActiveUnit looks unchanged; a negative previous unit is not a
    // unit to return to.
    if ((m_ActiveUnit != previousUnit || !m_CacheEnabled) && previousUnit >= 0)
        ActiveTexture(previousUnit);
    GLES_CALL(*this, glDeleteTextures)(1, &texture);
    texture = kGLESNoObject;
}

// While a sampler is bound to a unit, its state replaces the sampling state stored in the texture
// there. The anisotropy request is capped as in SetTextureSampling.
GLuint ApiLayerGLES::CreateSampler(int filter, int wrap, int anisoLevel)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    GLuint sampler = 0;
    GLES_CALL(*this, glGenSamplers)(1, &sampler);
    const GLint wrapMode = static_cast<GLint>(TranslateGLESWrapMode(wrap));
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTexture)
        GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(TranslateGLESMagFilter(filter)));
    // The plain row has no trilinear entry: a trilinear request samples bilinearly.
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(TranslateGLESMinFilter(std::min(filter, 1), false)));
    if (anisoLevel > 0 && caps.hasAnisoFilter)
        GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisoLevel, caps.maxAnisoLevel));
    return sampler;
}

// The variable ends as kGLESNoObject even if it held 0, whereas the buffer, texture, renderbuffer
// and framebuffer deletes return early and leave a 0 in place.
void ApiLayerGLES::DeleteSampler(GLuint& sampler)
{
    if (IsValidGLESName(sampler))
        GLES_CALL(*this, glDeleteSamplers)(1, &sampler);
    sampler = kGLESNoObject;
}

// Multisampled storage is used only for more than one sample on a device that supports it;
// otherwise the request falls back to plain storage of the same size and format.
GLuint ApiLayerGLES::CreateRenderbuffer(int samples, GLenum internalFormat, int width, int height)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const int access = caps.gl.directStateAccess;
    GLuint renderbuffer = 0;
    if (access == 2)
        GLES_CALL_AS(*this, glCreateRenderbuffers, void(GLsizei, GLuint*))(1, &renderbuffer);
    else
    {
        GLES_CALL(*this, glGenRenderbuffers)(1, &renderbuffer);
        // At level 0 the storage calls below act on this binding. At level 1 they take the name,
        // but the bind is still needed because it turns the reserved name into an object.
        GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, renderbuffer);
    }
    if (samples > 1 && caps.hasMultiSample)
    {
        if (access != 0)
            GLES_CALL_AS(*this, glNamedRenderbufferStorageMultisample, void(GLuint, GLsizei, GLenum, GLsizei, GLsizei))(renderbuffer, samples, internalFormat, width, height);
        else
            GLES_CALL(*this, glRenderbufferStorageMultisample)(GL_RENDERBUFFER, samples, internalFormat, width, height);
    }
    else if (access != 0)
        GLES_CALL_AS(*this, glNamedRenderbufferStorage, void(GLuint, GLenum, GLsizei, GLsizei))(renderbuffer, internalFormat, width, height);
    else
        GLES_CALL(*this, glRenderbufferStorage)(GL_RENDERBUFFER, internalFormat, width, height);
    // Leaves the bind point at 0 instead of restoring an earlier renderbuffer, so callers must not
    // rely on a renderbuffer binding surviving this method.
    if (access != 2)
        GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

void ApiLayerGLES::DeleteRenderbuffer(GLuint& renderbuffer)
{
    if (!IsValidGLESName(renderbuffer))
        return;
    GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, 0);
    GLES_CALL(*this, glDeleteRenderbuffers)(1, &renderbuffer);
    renderbuffer = kGLESNoObject;
}

// Slot 0 of m_FramebufferBindings is the draw framebuffer and slot 1 the read one. Both are tested
// because one framebuffer can be bound to both, and BindFramebuffer moves them to the default
// framebuffer before the name disappears.
void ApiLayerGLES::DeleteFramebuffer(GLuint& framebuffer)
{
    if (!IsValidGLESName(framebuffer))
        return;
    if (m_FramebufferBindings[0] == framebuffer)
        BindFramebuffer(0, 0);
    if (m_FramebufferBindings[1] == framebuffer)
        BindFramebuffer(1, 0);
    GLES_CALL(*this, glDeleteFramebuffers)(1, &framebuffer);
    framebuffer = kGLESNoObject;
}

// With desktop GL and a count of 0 the result is GL_NONE, and buffers is not read, so it may be
// null then. Two or more targets, and any count on ES, use the array call.
void ApiLayerGLES::DrawBuffers(int count, const GLenum* buffers)
{
    if (IsGLLevelDesktop(m_Level) && count <= 1)
        GLES_CALL_AS(*this, glDrawBuffer, void(GLenum))(count == 1 ? buffers[0] : GL_NONE);
    else
        GLES_CALL(*this, glDrawBuffers)(count, buffers);
}

// Copies a rectangle between framebuffers, scaling and resolving samples as needed. Positions and
// sizes come in as x, y, width, height and are turned into the corner pairs GL expects.
// intermediate is used only for a scaled multisample source without hasBlitScaled; it must then be
// single-sampled and reach at least to sx + sw, sy + sh.
void ApiLayerGLES::BlitFramebuffer(GLuint source, int readBuffer, GLuint destination, GLuint intermediate, int sx, int sy, int sw, int sh,
                                   int dx, int dy, int dw, int dh, int mask)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const bool scaling = sw != dw || sh != dh;
    GLenum filter = scaling ? GL_LINEAR : GL_NEAREST;
    const bool coreAccess = caps.gl.directStateAccess == 2;
    const GLuint previousDraw = m_FramebufferBindings[0];
    const GLuint previousRead = m_FramebufferBindings[1];
    GLint sourceSamples = 0;
    if (coreAccess)
        GLES_CALL_AS(*this, glGetNamedFramebufferParameteriv, void(GLuint, GLenum, GLint*))(source, GL_SAMPLES, &sourceSamples);
    else
    {
        // GL_SAMPLES describes the draw framebuffer, so the source is bound there just for the
        // query. The draw binding is therefore already changed here and is put back at the very
        // end.
        BindFramebuffer(0, source);
        sourceSamples = GetInteger(GL_SAMPLES);
    }
    bool twoPasses = false;
    // A plain blit from a multisampled source must keep its size. Either the scaled-resolve filter
    // does both jobs in one call, or two passes are made: a 4-sample 1920x1080 source going to
    // 960x540 is first resolved at 1920x1080 into intermediate, then shrunk with linear filtering.
    if (scaling && sourceSamples > 1)
    {
        filter = kGLESScaledResolveFastest;
        twoPasses = !caps.gl.hasBlitScaled;
    }
    const GLbitfield bits = TranslateGLESBlitMask(mask);
    // The default framebuffer has no color attachments, so source 0 replaces the caller's selector
    // with 2. The tests against 1 below still use the caller's value: 1 leaves the source's read
    // buffer setting alone, whichever framebuffer it is.
    const GLenum readBufferEnum = TranslateGLESReadDrawBuffer(source == 0 ? 2 : readBuffer);
    if (coreAccess)
    {
        if (readBuffer != 1)
            GLES_CALL_AS(*this, glNamedFramebufferReadBuffer, void(GLuint, GLenum))(source, readBufferEnum);
        if (twoPasses)
        {
            // The first pass uses the same rectangle on both sides, offset included, which is why
            // the second pass reads intermediate at sx, sy and not at the origin.
            GLES_CALL_AS(*this, glBlitNamedFramebuffer, void(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))(source, intermediate, sx, sy, sx + sw, sy + sh, sx, sy, sx + sw, sy + sh, bits, GL_NEAREST);
            GLES_CALL_AS(*this, glBlitNamedFramebuffer, void(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))(intermediate, destination, sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh, bits, GL_LINEAR);
        }
        else
            GLES_CALL_AS(*this, glBlitNamedFramebuffer, void(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))(source, destination, sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh, bits, filter);
        return;
    }
    // The read buffer is a property of the bound read framebuffer, so it is queried before source
    // replaces that framebuffer.
    const GLint previousReadBuffer = GetInteger(GL_READ_BUFFER);
    BindFramebuffer(1, source);
    if (readBuffer != 1)
        GLES_CALL(*this, glReadBuffer)(readBufferEnum);
    if (twoPasses)
    {
        BindFramebuffer(0, intermediate);
        GLES_CALL(*this, glBlitFramebuffer)(sx, sy, sx + sw, sy + sh, sx, sy, sx + sw, sy + sh, bits, GL_NEAREST);
        BindFramebuffer(1, intermediate);
        BindFramebuffer(0, destination);
        GLES_CALL(*this, glBlitFramebuffer)(sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh, bits, GL_LINEAR);
    }
    else
    {
        BindFramebuffer(0, destination);
        GLES_CALL(*this, glBlitFramebuffer)(sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh, bits, filter);
    }
    // The earlier read framebuffer has to be bound again before glReadBuffer, or the saved value
    // would be written into the framebuffer that was just read.
    BindFramebuffer(1, previousRead);
    if (readBuffer != 1)
        GLES_CALL(*this, glReadBuffer)(static_cast<GLenum>(previousReadBuffer));
    BindFramebuffer(0, previousDraw);
}

// Both rectangles are equal, so BlitFramebuffer never takes the two-pass route and the
// intermediate of 0 stays unused. Without framebuffer blits the method does nothing.
void ApiLayerGLES::ResolveBlit(GLuint source, int readBuffer, GLuint destination, int width, int height, int mask)
{
    if (gGraphicsCaps.gl.hasBlitFramebuffer)
        BlitFramebuffer(source, readBuffer, destination, 0, 0, 0, width, height, 0, 0, width, height, mask);
}

// A program with tessellation stages accepts only patches, so topology is ignored while one is
// active. An instance count of 0 or 1 takes the plain call, which draws once.
void ApiLayerGLES::DrawArrays(int topology, int first, int count, int instances)
{
    const GLenum mode = m_ProgramHasTessellation ? GLenum(GL_PATCHES) : TranslateGLESTopology(topology);
    if (instances > 1 && gGraphicsCaps.hasInstancing)
        GLES_CALL(*this, glDrawArraysInstanced)(mode, first, count, instances);
    else
        GLES_CALL(*this, glDrawArrays)(mode, first, count);
}

void ApiLayerGLES::DrawElements(int topology, size_t indexByteOffset, int indexCount, int baseVertex, int instances)
{
    const GLenum mode = m_ProgramHasTessellation ? GLenum(GL_PATCHES) : TranslateGLESTopology(topology);
    // With an index buffer bound, GL reads this pointer argument as a byte offset into it. Indices
    // are 16 bits wide, so starting at index 300 means an offset of 600.
    const void* indices = reinterpret_cast<const void*>(indexByteOffset);
    const bool instanced = instances > 1 && gGraphicsCaps.hasInstancing;
    // GL adds baseVertex to each index after fetching it: index 5 with a base of 100 reads vertex
    // 105. A base of 0 needs none of this and uses the plain calls.
    if (baseVertex != 0 && gGraphicsCaps.gl.hasDrawBaseVertex)
    {
        if (instanced)
            GLES_CALL(*this, glDrawElementsInstancedBaseVertex)(mode, indexCount, GL_UNSIGNED_SHORT, indices, instances, baseVertex);
        else
            GLES_CALL(*this, glDrawElementsBaseVertex)(mode, indexCount, GL_UNSIGNED_SHORT, indices, baseVertex);
    }
    else if (instanced)
        GLES_CALL(*this, glDrawElementsInstanced)(mode, indexCount, GL_UNSIGNED_SHORT, indices, instances);
    else
        GLES_CALL(*this, glDrawElements)(mode, indexCount, GL_UNSIGNED_SHORT, indices);
}

// Draws with transform feedback active, so the vertices are also written to the bound feedback
// buffers, which the caller sets up beforehand. GL takes only points, lines or triangles as the
// capture mode, so that follows topology even when tessellation makes the draw itself use patches.
void ApiLayerGLES::DrawCapture(int topology, int vertexCount)
{
    GLES_CALL(*this, glBeginTransformFeedback)(TranslateGLESTopology(topology));
    const GLenum mode = m_ProgramHasTessellation ? GLenum(GL_PATCHES) : TranslateGLESTopology(topology);
    GLES_CALL(*this, glDrawArrays)(mode, 0, vertexCount);
    GLES_CALL(*this, glEndTransformFeedback)();
}

// Vertex and instance counts come from a command in the buffer bound to GL_DRAW_INDIRECT_BUFFER,
// and indirectOffset is the byte position of that command. The caller binds the buffer.
void ApiLayerGLES::DrawArraysIndirect(int topology, size_t indirectOffset)
{
    GLES_CALL(*this, glDrawArraysIndirect)(TranslateGLESTopology(topology), reinterpret_cast<const void*>(indirectOffset));
}

// Only the clear values whose bits are set are sent, so color is not read without
// GL_COLOR_BUFFER_BIT. The values have to precede glClear, which also obeys the current scissor
// and write masks.
void ApiLayerGLES::Clear(GLbitfield bits, const float color[4], float depth, int stencil)
{
    if (bits & GL_COLOR_BUFFER_BIT)
        GLES_CALL(*this, glClearColor)(color[0], color[1], color[2], color[3]);
    if (bits & GL_DEPTH_BUFFER_BIT)
    {
        // ES offers only the float form of this call, while the other branch uses the desktop
        // form, which takes a double.
        if (gGraphicsCaps.gl.hasES2Pipeline)
            GLES_CALL(*this, glClearDepthf)(depth);
        else
            GLES_CALL_AS(*this, glClearDepth, void(double))(static_cast<double>(depth));
    }
    if (bits & GL_STENCIL_BUFFER_BIT)
        GLES_CALL(*this, glClearStencil)(stencil);
    GLES_CALL(*this, glClear)(bits);
}

void ApiLayerGLES::ObjectLabel(int labelType, GLuint name, GLsizei length, const char* text)
{
    const GraphicsCapsGL& gl = gGraphicsCaps.gl;
    // labelType indexes labelObjectTypes, so the limit of 11 has to follow the length of that
    // table; GetObjectLabel repeats the same test.
    if (!gl.hasDebugLabel || labelType < 0 || labelType >= 11)
        return;
    const GLenum type = m_EnumTables->labelObjectTypes[labelType];
    if (gl.usesKHRDebugEnums)
        GLES_CALL(*this, glObjectLabel)(type, name, length, text);
    else // The older call reads a zero-terminated label from length 0 and refuses a negative one.
        GLES_CALL_AS(*this, glLabelObjectEXT, void(GLenum, GLuint, GLsizei, const GLchar*))(type, name, length < 0 ? 0 : length, text);
}

// When labels are unavailable or labelType is out of range, neither length nor text is written, so
// callers should initialize both before the call.
void ApiLayerGLES::GetObjectLabel(int labelType, GLuint name, GLsizei bufferSize, GLsizei* length, char* text)
{
    const GraphicsCapsGL& gl = gGraphicsCaps.gl;
    if (!gl.hasDebugLabel || labelType < 0 || labelType >= 11)
        return;
    const GLenum type = m_EnumTables->labelObjectTypes[labelType];
    if (gl.usesKHRDebugEnums)
        GLES_CALL(*this, glGetObjectLabel)(type, name, bufferSize, length, text);
    else
        GLES_CALL_AS(*this, glGetObjectLabelEXT, void(GLenum, GLuint, GLsizei, GLsizei*, GLchar*))(type, name, bufferSize, length, text);
}
