/*
 * Exercises the OpenGL ES buffer code from the pooled data buffers up to uniform uploads, against
 * a live device. Acquire and Release move data buffers between use, a pending state and per-class
 * free lists, and AdvanceFrame is what lets time pass for them. The uniform tests swap one driver
 * entry point for a counting function that forwards to the real one, so a skipped upload shows as
 * an unchanged count. Each of them stores the real pointer before installing the counter and puts
 * it back afterwards.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <tuple>
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"

namespace
{
class BufferGLES : public GLESDrawTest
{
protected:
    void SetUp() override { StartDrawing(3); }
    // Ages released buffers without drawing: the manager counts time in AdvanceFrame calls, not in
    // seconds.
    void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            GetBufferManagerGLES().AdvanceFrame();
    }
};

// Has to be filled from GetEntryPoint before the counter is installed, because the counter calls
// through it unconditionally.
PFNGLBUFFERSUBDATAPROC s_RealBufferSubData = nullptr;
int s_BufferSubDataCalls = 0;
// GL_APIENTRY and the parameter list must match the driver's function, since callers reach this
// one through the same pointer type.
void GL_APIENTRY CountingBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    ++s_BufferSubDataCalls;
    s_RealBufferSubData(target, offset, size, data);
}

PFNGLUNIFORM1FVPROC s_RealUniform1fv = nullptr;
int s_Uniform1fvCalls = 0;
void GL_APIENTRY CountingUniform1fv(GLint location, GLsizei count, const GLfloat* value)
{
    ++s_Uniform1fvCalls;
    s_RealUniform1fv(location, count, value);
}
}

TEST_F(BufferGLES, ARewriteOfABufferInFlightTakesAnotherOneAndTheOldOneIsFreedLater)
{
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    const uint8_t bytes[64] = {};
    m_Device->UpdateVertexBuffer(buffer, 1, 0, sizeof(bytes), bytes, 0);
    VertexBufferGLES& gles = *static_cast<VertexBufferGLES*>(buffer);
    DataBufferGLES* first = gles.GetDataBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetUsageClass(), kBufferDynamicVertex);
    m_Device->UpdateVertexBuffer(buffer, 1, 0, sizeof(bytes), bytes, 0); // never drawn: rewritten in place
    EXPECT_EQ(gles.GetDataBuffer(), first);
    // Stands in for a draw: from here the GPU may still read the old bytes, so the next update has
    // to move to another data buffer.
    first->MarkDrawn();
    m_Device->UpdateVertexBuffer(buffer, 1, 0, sizeof(bytes), bytes, 0);
    DataBufferGLES* second = gles.GetDataBuffer();
    EXPECT_NE(second, first);
    BufferManagerGLES& manager = GetBufferManagerGLES();
    // The replaced buffer is neither free nor deleted yet; it waits as pending until enough frames
    // have passed.
    EXPECT_EQ(manager.GetPendingCount(), 1u);
    // Three frames leave the buffer pending and the fourth frees it, which pins the exact length
    // of the wait.
    EndFrames(3);
    EXPECT_FALSE(manager.IsFree(first));
    EndFrames(1);
    EXPECT_TRUE(manager.IsFree(first));
    // A request of the same size and class takes the freed buffer out of the list again, so the
    // test owns it and must release it.
    EXPECT_EQ(manager.Acquire(64, kBufferDynamicVertex), first);
    manager.Release(first);
    m_Device->DeleteVertexBuffer(buffer);
}

TEST_F(BufferGLES, TheFreeListReusesBuffersBelowTwiceTheRequest)
{
    BufferManagerGLES& manager = GetBufferManagerGLES();
    // The two sizes sit on either side of the limit for a request of 1000: 2000 is exactly twice
    // and is refused, 1999 is just below and is reused. Different classes keep the two cases from
    // competing for one buffer.
    DataBufferGLES* large = manager.Acquire(2000, kBufferStaticVertex);
    DataBufferGLES* smaller = manager.Acquire(1999, kBufferStaticIndex);
    manager.Release(large);
    manager.Release(smaller);
    DataBufferGLES* fresh = manager.Acquire(1000, kBufferStaticVertex);
    EXPECT_NE(fresh, large);
    EXPECT_EQ(manager.Acquire(1000, kBufferStaticIndex), smaller);
    manager.Release(fresh);
    manager.Release(smaller);
    EXPECT_EQ(manager.GetFreeCount(kBufferStaticVertex), 2u); // large waited in the list all along
}

TEST_F(BufferGLES, IdleBuffersAgeOutSoonerTheLargerTheyAre)
{
    BufferManagerGLES& manager = GetBufferManagerGLES();
    // Starts from a known frame, so the frame numbers noted below hold when the counter begins
    // under 100.
    while (manager.GetFrame() < 100)
        manager.AdvanceFrame();
    DataBufferGLES* large = manager.Acquire(600000, kBufferStaticVertex);
    DataBufferGLES* small = manager.Acquire(100, kBufferStaticIndex);
    large->MarkDrawn();
    small->MarkDrawn();
    manager.Release(large);
    manager.Release(small);
    EndFrames(10); // frame 110
    // A drawn buffer becomes free after four frames, so not being free after ten means it has
    // already left the list. The 600000-byte buffer is gone by then, while the 100-byte one lasts
    // past 50 frames and goes by 60.
    EXPECT_FALSE(manager.IsFree(large));
    EXPECT_TRUE(manager.IsFree(small));
    EndFrames(40); // frame 150
    EXPECT_TRUE(manager.IsFree(small));
    EndFrames(10); // frame 160
    EXPECT_FALSE(manager.IsFree(small));
    EXPECT_EQ(manager.GetFreeCount(kBufferStaticIndex), 0u);
}

TEST_F(BufferGLES, UsagesMapToClassesAndBindingPoints)
{
    // Each row holds the usage, the index class and the vertex class. Usage 3 is where the two
    // differ in kind, as only vertex buffers have a stream-out class; 7 shows that a larger value
    // falls back to dynamic.
    const std::tuple<uint32_t, uint32_t, uint32_t> usages[] = {{0, kBufferStaticIndex, kBufferStaticVertex}, {1, kBufferDynamicIndex, kBufferDynamicVertex},
                                                               {2, kBufferDynamicIndex, kBufferDynamicVertex}, {3, kBufferDynamicIndex, kBufferStreamOutVertex},
                                                               {7, kBufferDynamicIndex, kBufferDynamicVertex}};
    for (const auto& [usage, index, vertex] : usages)
    {
        EXPECT_EQ(IndexBufferGLES::MapUsage(usage), index) << usage;
        EXPECT_EQ(VertexBufferGLES::MapUsage(usage), vertex) << usage;
    }
    gGraphicsCaps.gl.hasCopyBuffer = true;
    gGraphicsCaps.gl.isMaliBufferPath = false;
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferStaticVertex), 2u);
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferStaticIndex), 2u);
    // hasCopyBuffer is still true here, so these results show the Mali path with both flags set.
    gGraphicsCaps.gl.isMaliBufferPath = true;
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferDynamicVertex), 1u);
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferDynamicIndex), 0u);
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferUniform), 2u);
    gGraphicsCaps.gl.isMaliBufferPath = false;
    gGraphicsCaps.gl.hasCopyBuffer = false;
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferStaticIndex), 0u);
    EXPECT_EQ(GetBufferBindingPointGLES(kBufferCompute), 1u);
    // A value without a binding point gives a marker that cannot pass for one of the small valid
    // indices.
    EXPECT_EQ(GetBufferBindingPointGLES(9), 0xDEADDEADu);
}

TEST_F(BufferGLES, WritesGoThroughMappedMemoryOrTheStagingCopy)
{
    for (bool mapped : {true, false})
    {
        // Overrides the capability after the device has started, so both write paths run on the
        // same driver.
        gGraphicsCaps.gl.hasMapBufferRange = mapped;
        IndexBuffer* buffer = m_Device->CreateIndexBuffer();
        // Null data gives the buffer its 8 bytes, room for four 16-bit indices, before the write
        // begins.
        m_Device->UpdateIndexBuffer(buffer, 1, 0, 8, nullptr, 0);
        uint16_t* indices = static_cast<uint16_t*>(m_Device->BeginIndexBufferWrite(buffer, 0, 0));
        ASSERT_NE(indices, nullptr);
        for (uint16_t i = 0; i < 4; ++i)
            indices[i] = static_cast<uint16_t>(10 + i);
        m_Device->EndIndexBufferWrite(buffer, 8);
        uint16_t readBack[4] = {};
        Api().BindElementArrayBuffer(static_cast<IndexBufferGLES*>(buffer)->GetDataBuffer()->GetName());
        // Reads through GL directly, so the check sees the buffer object's own bytes whichever
        // path wrote them. The capability flag steers the device only; the context can map in both
        // rounds.
        void* data = GLES_CALL(Api(), glMapBufferRange)(GL_ELEMENT_ARRAY_BUFFER, 0, 8, GL_MAP_READ_BIT);
        ASSERT_NE(data, nullptr);
        std::memcpy(readBack, data, sizeof(readBack));
        GLES_CALL(Api(), glUnmapBuffer)(GL_ELEMENT_ARRAY_BUFFER);
        EXPECT_EQ(readBack[3], 13) << mapped;
        m_Device->DeleteIndexBuffer(buffer);
    }
}

TEST_F(BufferGLES, UniformBlocksAreSharedByKeyAndUploadedOnlyWhenChanged)
{
    UniformBufferPoolGLES& pool = m_Device->GetState().constantBuffers;
    // Entries are keyed by ID and size together: the repeated 5 and 64 adds nothing, while 5 and
    // 128 makes a second entry.
    pool.AddBuffer(Api(), 5, 64);
    pool.AddBuffer(Api(), 5, 64);
    pool.AddBuffer(Api(), 5, 128);
    EXPECT_EQ(pool.GetCount(), 2u);
    EXPECT_EQ(pool.FindBuffer(6, -1, 64), -1);
    // The lookup also stores the binding index it is given, which is how the entry comes to be
    // bound at 3.
    const int entry = pool.FindBuffer(5, 3, 64);
    ASSERT_EQ(entry, 0);
    EXPECT_EQ(pool.GetEntry(entry).bindingIndex, 3);
    s_RealBufferSubData = reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(Api().GetEntryPoint(kGLES_glBufferSubData));
    Api().SetEntryPoint(kGLES_glBufferSubData, reinterpret_cast<void*>(&CountingBufferSubData));
    pool.UploadAndBind(Api()); // both fresh blocks
    EXPECT_EQ(GetGLInteger(GL_UNIFORM_BUFFER_BINDING), GLint(pool.GetEntry(entry).buffer));
    s_BufferSubDataCalls = 0;
    const float value = 2.5f;
    pool.SetData(entry, 4, &value, 4);
    // Two writes before one upload cost a single glBufferSubData call. Writing the same value
    // again after the upload leaves the block unchanged, so the count stays at 1.
    pool.SetData(entry, 4, &value, 4);
    EXPECT_TRUE(pool.GetEntry(entry).dirty);
    pool.UploadAndBind(Api());
    EXPECT_EQ(s_BufferSubDataCalls, 1);
    pool.SetData(entry, 4, &value, 4);
    pool.UploadAndBind(Api());
    EXPECT_EQ(s_BufferSubDataCalls, 1);
    EXPECT_EQ(pool.GetEntry(1).bindingIndex, -1); // never reported: uploaded, never bound
    Api().SetEntryPoint(kGLES_glBufferSubData, reinterpret_cast<void*>(s_RealBufferSubData));
}

TEST_F(BufferGLES, UniformUploadsAreCachedAndLocationMinusOneWritesNothing)
{
    MakeProgram("!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nuniform highp float _Scale;\nuniform highp int _Steps;\n"
                "void main() { gl_Position = _glesVertex * _Scale * float(_Steps); }\n#endif\n"
                "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout lowp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n");
    GlslGpuProgramGLES* program = static_cast<GlslGpuProgramGLES*>(m_Programs.back());
    const GLuint name = program->GetGLProgram();
    // glUniform calls act on the program in use, so it must be bound before any cached upload.
    Api().BindProgram(name, false);
    const GLint scale = GLES_CALL(Api(), glGetUniformLocation)(name, "_Scale");
    const GLint steps = GLES_CALL(Api(), glGetUniformLocation)(name, "_Steps");
    ASSERT_GE(scale, 0);
    UniformCacheGLES& cache = program->GetUniformCache();
    // Slots are indexed by uniform location, so the array has to reach past the larger of the two.
    ASSERT_GT(cache.slots.size(), size_t(std::max(scale, steps)));
    s_RealUniform1fv = reinterpret_cast<PFNGLUNIFORM1FVPROC>(Api().GetEntryPoint(kGLES_glUniform1fv));
    Api().SetEntryPoint(kGLES_glUniform1fv, reinterpret_cast<void*>(&CountingUniform1fv));
    s_Uniform1fvCalls = 0;
    const float two[4] = {2.0f, 0, 0, 0};
    SetUniformCached(Api(), cache, false, scale, two, 1);
    SetUniformCached(Api(), cache, false, scale, two, 1);
    EXPECT_EQ(s_Uniform1fvCalls, 1);
    float allOnes[4];
    // All bits set is a NaN, which never equals itself as a float. The skipped upload therefore
    // shows that the cache compares bits, not float values.
    std::memset(allOnes, 0xFF, sizeof(allOnes));
    cache.slots[size_t(scale)].fill(0xFFFFFFFFu);
    SetUniformCached(Api(), cache, false, scale, allOnes, 1);
    EXPECT_EQ(s_Uniform1fvCalls, 1);
    SetUniformCached(Api(), cache, false, -1, two, 1);
    EXPECT_EQ(s_Uniform1fvCalls, 1);
    Api().SetEntryPoint(kGLES_glUniform1fv, reinterpret_cast<void*>(s_RealUniform1fv));
    // The integer path cuts the fraction off: 2.7 arrives as 2, where rounding would give 3.
    const float truncated[4] = {2.7f, 0, 0, 0};
    SetUniformCached(Api(), cache, true, steps, truncated, 1);
    GLint value = 0;
    GLES_CALL(Api(), glGetUniformiv)(name, steps, &value);
    EXPECT_EQ(value, 2);
}
