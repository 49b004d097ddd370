/*
 * Runs compute kernels, storage buffers, random-write targets and indirect draws on a headless
 * OpenGL ES device and checks what reaches the driver. The main fixture puts a recorder in front
 * of glMemoryBarrier, so tests can compare the barriers issued with the ones an operation needs.
 * Kernels are compiled to a handle, resolved into resource tables where a test needs them, given
 * buffers through UpdateComputeResources and then dispatched. Results come back through buffer or
 * pixel reads. A second fixture starts a lower API level, where the compute calls must create
 * nothing.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Core/ComputeResources.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/ComputeKernelGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Every glMemoryBarrier the device issues, in order, passed on to the driver.
std::vector<GLbitfield> s_Barriers;
// Untyped because GetEntryPoint and SetEntryPoint deal in untyped pointers; the recorder casts it
// back to the real signature to call it.
void* s_RealMemoryBarrier = nullptr;
void GL_APIENTRY RecordingMemoryBarrier(GLbitfield bits)
{
    s_Barriers.push_back(bits);
    reinterpret_cast<decltype(&glMemoryBarrier)>(s_RealMemoryBarrier)(bits);
}

// An OpenGL ES 3.1 device drawing into a 16 x 16 target.
class ComputeGLESTest : public GLESDrawTest
{
protected:
    // The names are registered before the device starts, and the recorder goes in after it, since
    // the entry point table belongs to the running device. The list is cleared so that a previous
    // test's barriers do not count.
    void SetUp() override
    {
        SetIShaderPropertyNames(&m_Names);
        StartDrawing(4); // the shell's OpenGL ES 3.1
        ASSERT_TRUE(gGraphicsCaps.hasComputeShaders) << "the headless context has no compute shaders";
        s_Barriers.clear();
        s_RealMemoryBarrier = Api().GetEntryPoint(kGLES_glMemoryBarrier);
        Api().SetEntryPoint(kGLES_glMemoryBarrier, reinterpret_cast<void*>(&RecordingMemoryBarrier));
    }
    // Undoes SetUp in reverse: the driver's function returns while the device still exists, and
    // the property names stay registered until the base class has finished its teardown.
    void TearDown() override
    {
        Api().SetEntryPoint(kGLES_glMemoryBarrier, s_RealMemoryBarrier);
        GLESDrawTest::TearDown();
        SetIShaderPropertyNames(nullptr);
    }
    ComputeProgramHandle Compile(const std::string& source) { return m_Device->CompileComputeShader(source.c_str(), source.size()); }
    // A draw without geometry: enough for the device's per-draw binding and barrier steps.
    void Draw() { m_Device->DrawNullGeometry(kPrimitivePoints, 1, 1); }
    // Makes a 4 x 4 colour surface and keeps it in m_Surfaces. TearDown does not destroy these, so
    // a test that calls this ends with DestroySurfaces.
    TextureID MakeRenderTexture(int format)
    {
        const TextureID texture = m_Device->CreateTextureID();
        m_Surfaces.push_back(m_Device->CreateRenderColorSurface(texture, 4, 4, 1, 1, kTexDim2D, format, 0));
        return texture;
    }
    // Iterates by reference because DestroyRenderSurface takes the caller's pointer; clearing the
    // list keeps a second call from destroying a surface twice.
    void DestroySurfaces()
    {
        for (RenderSurfaceBase*& surface : m_Surfaces)
            m_Device->DestroyRenderSurface(surface);
        m_Surfaces.clear();
    }
    int NameID(const char* name) { return GetShaderPropertyNameID(name); }

    SequentialTestPropertyNames m_Names;
    std::vector<RenderSurfaceBase*> m_Surfaces;
};

// Copies one vec4 uniform into a 16-byte storage buffer at binding 0, so a readback shows exactly
// what the uniform held.
const char kUniformKernel[] = R"(#version 310 es
layout(local_size_x = 1) in;
layout(std430, binding = 0) buffer Output { vec4 result; };
uniform vec4 tint;
void main() { result = tint; }
)";
}

TEST_F(ComputeGLESTest, KernelWritesItsBufferAndCountsIntoTheIndirectArguments)
{
    const CountingKernelRun run = RunCountingKernelGLES(*m_Device, 3);
    ASSERT_TRUE(run.compiled);
    // Element i holds i * 3, so the last of the eight is 7 * 3 = 21.
    EXPECT_EQ(run.values, (std::vector<uint32_t>{0, 3, 6, 9, 12, 15, 18, 21}));
    EXPECT_EQ(run.arguments, (std::vector<uint32_t>{0, 8, 0, 0})) << "eight invocations counted, copied to byte 4";
    // The readbacks waited for the kernel's writes.
    bool bufferUpdateBarrier = false;
    // Tests for the bit rather than for an equal value, because one glMemoryBarrier call may carry
    // several kinds.
    for (GLbitfield bits : s_Barriers)
        bufferUpdateBarrier |= (bits & GL_BUFFER_UPDATE_BARRIER_BIT) != 0;
    EXPECT_TRUE(bufferUpdateBarrier);
}

TEST_F(ComputeGLESTest, ReflectionFindsBlocksCountersImagesSamplersAndUniforms)
{
    // Declares one resource of each kind, with distinct bindings where the language lets them be
    // given. The counter's name is the buffer's name plus _counter, which is what ties the two
    // together.
    const std::string source = R"(#version 310 es
layout(local_size_x = 1) in;
layout(std140, binding = 1) uniform Params { vec4 scale; };
layout(std430, binding = 2) buffer Results { vec4 results[]; };
layout(binding = 0, offset = 4) uniform atomic_uint Results_counter;
layout(rgba8, binding = 3) writeonly uniform highp image2D Target;
uniform highp sampler2D Source;
uniform float bias;
void main()
{
    vec4 v = texture(Source, vec2(0.5)) * scale + vec4(bias);
    results[atomicCounterIncrement(Results_counter)] = v;
    imageStore(Target, ivec2(0), v);
}
)";
    ComputeProgramHandle program = Compile(source);
    ASSERT_NE(program, nullptr);
    ComputeProgramResources resources;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    // The final false fills empty tables from the program; the later call passes true to update
    // tables that already have entries.
    m_Device->ResolveComputeProgramResources(program, &resources, &constantBuffers, &uniforms, false);

    ASSERT_EQ(resources.constantBuffers.size(), 1u);
    EXPECT_EQ(resources.constantBuffers[0].nameID, NameID("Params"));
    ASSERT_EQ(constantBuffers.buffers.size(), 1u);
    // The block holds a single vec4, which takes 16 bytes under std140.
    EXPECT_EQ(constantBuffers.buffers[0].size, 16);
    ASSERT_EQ(constantBuffers.buffers[0].members.size(), 1u);
    EXPECT_EQ(constantBuffers.buffers[0].members[0].nameID, NameID("scale"));

    ASSERT_EQ(resources.storageBuffers.size(), 1u);
    EXPECT_EQ(resources.storageBuffers[0].nameID, NameID("Results"));
    EXPECT_EQ(resources.storageBuffers[0].binding, 2);
    EXPECT_EQ(resources.storageBuffers[0].counter.slot, 0) << "the counter named after the buffer";
    EXPECT_EQ(resources.storageBuffers[0].counter.offset, 4);
    EXPECT_EQ(resources.storageBufferValues, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}}));

    ASSERT_EQ(resources.textures.size(), 1u);
    EXPECT_EQ(resources.textures[0].nameID, NameID("Source"));
    ASSERT_EQ(resources.images.size(), 1u);
    EXPECT_EQ(resources.images[0].nameID, NameID("Target"));
    EXPECT_EQ(resources.images[0].binding, 3);
    // Only the loose uniform is listed here: the block member, sampler, image and counter have
    // tables of their own or belong to another entry.
    ASSERT_EQ(uniforms.uniforms.size(), 1u);
    EXPECT_EQ(uniforms.uniforms[0].nameID, NameID("bias"));
    EXPECT_EQ(uniforms.uniforms[0].type, 0);
    EXPECT_EQ(uniforms.uniforms[0].columns, 1);

    // An update keeps the tables: entries take the program's bindings, a buffer it lacks goes.
    resources.storageBuffers[0].binding = 9;
    // The program has no buffer of this name, so the update must drop the entry. The value pushed
    // next keeps the two parallel lists the same length, and both must shrink back to one.
    resources.storageBuffers.push_back({NameID("Gone"), 5, {}});
    resources.storageBufferValues.push_back({4, 0});
    // A deliberately wrong binding; the update has to restore the 3 declared in the shader.
    resources.images[0].binding = 7;
    ComputeUniformList updatedUniforms;
    m_Device->ResolveComputeProgramResources(program, &resources, &constantBuffers, &updatedUniforms, true);
    ASSERT_EQ(resources.storageBuffers.size(), 1u);
    EXPECT_EQ(resources.storageBuffers[0].binding, 2);
    EXPECT_EQ(resources.storageBufferValues, (std::vector<std::pair<int32_t, int32_t>>{{4, 2}}));
    EXPECT_EQ(resources.images[0].binding, 3);
    EXPECT_EQ(resources.textures.size(), 1u);
    EXPECT_EQ(constantBuffers.buffers.size(), 1u) << "a block is listed once";
    EXPECT_EQ(resources.constantBuffers.size(), 1u) << "the binding table is rebuilt";
    // The handle is passed by reference and comes back null, so it cannot be used again by
    // accident.
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(program, nullptr);
}

TEST_F(ComputeGLESTest, UniformSizesAreCheckedAgainstTheUniform)
{
    ComputeProgramHandle program = Compile(kUniformKernel);
    ASSERT_NE(program, nullptr);
    ComputeProgramResources resources;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    m_Device->ResolveComputeProgramResources(program, &resources, &constantBuffers, &uniforms, false);
    ASSERT_EQ(uniforms.uniforms.size(), 1u);
    const ComputeUniform tint = uniforms.uniforms[0];
    const ComputeBufferID output = m_Device->CreateComputeBufferID();
    // One element of 16 bytes, exactly the vec4 the kernel writes.
    m_Device->CreateComputeBuffer(output, 1, 16, 0);
    // What the kernel sees: it copies the uniform into the buffer.
    auto read = [&] {
        ComputeBufferBinding target;
        target.resource = output;
        m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
        m_Device->DispatchComputeProgram(program, 1, 1, 1);
        // Starts at -1, which neither the zero default nor the values set below can produce, so a
        // readback that wrote nothing is noticed.
        std::vector<float> values(4, -1.0f);
        m_Device->GetComputeBufferData(output, values.data(), 16);
        return values;
    };
    // GL sets uniforms to zero when a program links, so this is the state before any value is set.
    EXPECT_EQ(read(), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    const float five[5] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    {
        // Each capture has its own scope, so its count covers just the one call.
        LogCapture capture;
        m_Device->SetComputeUniform(program, tint, sizeof(five), five);
        EXPECT_EQ(capture.Count("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were expected. The excess data is being discarded."), 1)
            << capture.Console();
    }
    EXPECT_EQ(read(), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    // Too little data must change nothing at all. With nines, even a partial write would stand out
    // against the 1, 2, 3, 4 already there.
    const float three[3] = {9.0f, 9.0f, 9.0f};
    {
        LogCapture capture;
        m_Device->SetComputeUniform(program, tint, sizeof(three), three);
        EXPECT_EQ(capture.Count("ComputeShader: Trying to set uniform with 3 elements whereas 4 were expected. Could not set uniform."), 1) << capture.Console();
    }
    EXPECT_EQ(read(), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f})) << "nothing set";
    m_Device->DestroyComputeBuffer(output);
    m_Device->DestroyComputeProgram(program);
}

TEST_F(ComputeGLESTest, ProgramsThatDoNotLinkAreKeptButDispatchNothing)
{
    LogCapture capture;
    // A function declared and never defined: compiles, fails to link.
    ComputeProgramHandle program = Compile("#version 310 es\nlayout(local_size_x = 1) in;\nvoid helper();\nvoid main() { helper(); }\n");
    ASSERT_NE(program, nullptr) << capture.Console();
    EXPECT_EQ(capture.Count("ERROR: Unable to link compute shader!"), 1) << capture.Console();
    // Compilation succeeded, so the caller still gets an object, but it has no GL program behind
    // it. Dispatch has to check for that.
    EXPECT_EQ(static_cast<ComputeProgramGLES*>(program)->name, kGLESNoObject);
    // An unchanged bound program shows that the dispatch returned before binding anything.
    const GLuint bound = Api().GetBoundProgram();
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_EQ(Api().GetBoundProgram(), bound);
    m_Device->DestroyComputeProgram(program);
    EXPECT_EQ(program, nullptr);
}

TEST_F(ComputeGLESTest, ComputeBuffersStartZeroedTakeDataAndRefuseOversizedShapes)
{
    const ComputeBufferID buffer = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(buffer, 4, 4, 0);
    // Filled with a pattern first, so the zeros must have come from the buffer and not from the
    // vector.
    std::vector<uint32_t> values(4, 0xDEADu);
    m_Device->GetComputeBufferData(buffer, values.data(), 16);
    EXPECT_EQ(values, (std::vector<uint32_t>{0, 0, 0, 0}));
    const uint32_t written[4] = {1, 2, 3, 4};
    m_Device->SetComputeBufferData(buffer, written, sizeof(written));
    // Asking for more than the buffer holds reads what it holds.
    std::vector<uint32_t> read(6, 0xDEADu);
    // Asks for 24 bytes from a 16-byte buffer: four elements arrive and the last two keep their
    // pattern, so nothing is written past what the buffer holds.
    m_Device->GetComputeBufferData(buffer, read.data(), 24);
    EXPECT_EQ(read, (std::vector<uint32_t>{1, 2, 3, 4, 0xDEADu, 0xDEADu}));
    m_Device->DestroyComputeBuffer(buffer);
    EXPECT_EQ(m_Device->FindComputeBuffer(buffer), nullptr);

    // count x stride is taken in 64 bits: a shape past 32-bit sizes makes nothing.
    LogCapture capture;
    const ComputeBufferID huge = m_Device->CreateComputeBufferID();
    // 2^31 elements of 4 bytes make 2^33 bytes, which would wrap to 0 in 32 bits and look like an
    // empty buffer.
    m_Device->CreateComputeBuffer(huge, size_t(1) << 31, 4, 0);
    EXPECT_EQ(m_Device->FindComputeBuffer(huge), nullptr);
    EXPECT_EQ(capture.CountContaining("is too large"), 1) << capture.Console();
}

TEST_F(ComputeGLESTest, RandomWriteSlotsAreZeroToSeven)
{
    const TextureID texture = MakeRenderTexture(kRTFormatARGB32);
    struct Case
    {
        int index;
        bool accepted;
    };
    // Covers both ends of the valid range, 0 and 7, and the first index beyond each end.
    for (const Case& row : {Case{8, false}, Case{-1, false}, Case{7, true}, Case{0, true}})
    {
        SCOPED_TRACE(row.index);
        // Without this, the row for slot 0 would still report 7 as the highest slot, left by the
        // row before it.
        m_Device->ClearRandomWriteTargets();
        LogCapture capture;
        m_Device->SetRandomWriteTargetTexture(row.index, texture);
        EXPECT_EQ(capture.Count("Random write target index out of bounds"), row.accepted ? 0 : 1);
        EXPECT_EQ(m_Device->HasRandomWriteTargets(), row.accepted);
        EXPECT_EQ(m_Device->GetState().highestRandomWriteSlot, row.accepted ? row.index : -1);
    }
    // The slot counts as used as soon as it is set, although this test has created no buffer with
    // that ID.
    m_Device->SetRandomWriteTargetBuffer(3, 42);
    EXPECT_EQ(m_Device->GetState().highestRandomWriteSlot, 3);
    m_Device->ClearRandomWriteTargets();
    EXPECT_FALSE(m_Device->HasRandomWriteTargets());
    DestroySurfaces();
}

TEST_F(ComputeGLESTest, ImageWrittenInOneDrawIsSampledAfterOneBarrier)
{
    const TextureID written = MakeRenderTexture(kRTFormatARGB32);
    // Binding alone is no write. The first draw issues no barrier, but it marks the image as
    // written for whatever reads it later.
    m_Device->SetRandomWriteTargetTexture(1, written);
    Draw();
    EXPECT_TRUE(s_Barriers.empty()) << "nothing was written before the first draw";
    m_Device->ClearRandomWriteTargets();
    const GfxTextureBinding binding{0, -1, written};
    // Samples the same texture the earlier draw could write, so this draw must wait for those
    // writes before it fetches.
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    Draw();
    ASSERT_EQ(s_Barriers.size(), 1u);
    EXPECT_NE(s_Barriers[0] & GL_TEXTURE_FETCH_BARRIER_BIT, 0u);
    // Issuing the barrier clears the pending state, so an identical draw adds none.
    Draw();
    EXPECT_EQ(s_Barriers.size(), 1u) << "no barrier without a new write";

    // A texture that is no random-write render texture binds nothing, with the warning.
    LogCapture capture;
    const TextureID plain = m_Device->CreateTextureID();
    // Gives the ID texture parameters but no render surface, which makes it unfit for an image
    // unit.
    m_Device->SetTextureParams(plain, kTexDim2D, 0, 0, 0, false, 0, 0.0f);
    m_Device->SetRandomWriteTargetTexture(0, plain);
    Draw();
    EXPECT_EQ(capture.Count("Bad render texture format for random writes: Not supported as GL image unit format."), 1) << capture.Console();
    // Empties the slots before the textures go, so no slot still names a deleted one.
    m_Device->ClearRandomWriteTargets();
    m_Device->DeleteTexture(plain);
    DestroySurfaces();
}

TEST_F(ComputeGLESTest, EachOperationIssuesTheBarriersItReads)
{
    // A dispatch that finds nothing pending must not narrow what the next draw waits for.
    ComputeProgramHandle program = Compile(kUniformKernel);
    ASSERT_NE(program, nullptr);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_TRUE(s_Barriers.empty());
    // The dispatch uses its own set of relevant barriers for a while and must put the draw set
    // back.
    EXPECT_EQ(m_Device->GetState().relevantBarriers, GfxDeviceGLES::kDrawBarriers);
    // Vertex attributes matter to draws and not to dispatches, so this barrier would be lost if
    // the dispatch had left its narrower set in place.
    m_Device->MarkBarrierPending(GfxDeviceGLES::kBarrierVertexAttribArray);
    Draw();
    EXPECT_EQ(s_Barriers, (std::vector<GLbitfield>{GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT}));

    // A dispatch leaves kinds it does not read pending for the draw that does.
    s_Barriers.clear();
    // Two kinds are pending. The dispatch issues the storage one alone, and the draw after it
    // issues the element array one, in that order.
    m_Device->MarkBarrierPending(GfxDeviceGLES::kBarrierElementArray);
    m_Device->MarkBarrierPending(GfxDeviceGLES::kBarrierShaderStorage);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    Draw();
    EXPECT_EQ(s_Barriers, (std::vector<GLbitfield>{GL_SHADER_STORAGE_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT}));

    // An indirect draw waits on the command barrier for arguments a kernel wrote; an unknown
    // buffer draws nothing and issues nothing.
    s_Barriers.clear();
    const ComputeBufferID arguments = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(arguments, 4, 4, kComputeBufferIndirectArguments);
    ComputeBufferBinding target;
    target.resource = arguments;
    // The kernel writes its 16 bytes over the arguments. The tint is never set, so they become
    // zeros and the later indirect draw has no vertices; only its barrier is of interest.
    m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
    m_Device->DispatchComputeProgram(program, 1, 1, 1);
    // No buffer has this ID. Since nothing is issued, the barrier stays pending for the valid call
    // that follows.
    m_Device->DrawNullGeometryIndirect(kPrimitivePoints, 12345, 0);
    EXPECT_TRUE(s_Barriers.empty());
    m_Device->DrawNullGeometryIndirect(kPrimitivePoints, arguments, 0);
    ASSERT_EQ(s_Barriers.size(), 1u);
    EXPECT_NE(s_Barriers[0] & GL_COMMAND_BARRIER_BIT, 0u);
    m_Device->DestroyComputeBuffer(arguments);
    m_Device->DestroyComputeProgram(program);
}

TEST_F(ComputeGLESTest, CountersOutsideTheirBufferAreRefused)
{
    const ComputeBufferID buffer = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(buffer, 4, 4, 0);
    struct Case
    {
        ComputeBufferCounter counter;
        bool bound;
    };
    // A counter takes four bytes: offset 1020 ends at 1024 and is accepted, while 1021 would end
    // at 1025 and is refused. Slot 8 is out of range, and slot -1 means the buffer has no counter.
    for (const Case& row : {Case{{0, 1020}, true}, Case{{0, 1021}, false}, Case{{8, 0}, false}, Case{{-1, 0}, false}})
    {
        SCOPED_TRACE(testing::Message() << row.counter.slot << " " << row.counter.offset);
        LogCapture capture;
        ComputeBufferBinding target{buffer, 0, row.counter};
        // Clears what the accepted row stored, so each result comes from its own update.
        m_Device->FindComputeBuffer(buffer)->counterSlot = -1;
        m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
        EXPECT_EQ(m_Device->FindComputeBuffer(buffer)->counterSlot, row.bound ? row.counter.slot : -1);
        // A refused counter is logged once. A negative slot is an ordinary buffer without a
        // counter, so it leaves counterSlot at -1 and logs nothing.
        EXPECT_EQ(capture.CountContaining("lies outside the counter buffers"), row.bound || row.counter.slot < 0 ? 0 : 1) << capture.Console();
    }
    m_Device->DestroyComputeBuffer(buffer);
}

// Starts a device at level 3, below the level 4 the compute fixture asks for, and needs no drawing
// target.
class ComputeGLES30Test : public GLESDeviceTest
{
protected:
    void SetUp() override { StartDevice(3); }
};

TEST_F(ComputeGLES30Test, OpenGLES30MakesNothing)
{
    ASSERT_FALSE(gGraphicsCaps.hasComputeShaders);
    // The size leaves out the string's terminating zero, and the result is null although the
    // kernel itself is valid.
    EXPECT_EQ(m_Device->CompileComputeShader(kCountingKernelGLES, sizeof(kCountingKernelGLES) - 1), nullptr);
    const ComputeBufferID buffer = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(buffer, 4, 4, 0);
    EXPECT_EQ(m_Device->FindComputeBuffer(buffer), nullptr);
    const uint32_t size = 16;
    // Starts as a non-null value that is never dereferenced, so the null below proves that the
    // call wrote to the handle.
    ConstantBufferHandle handle = reinterpret_cast<ConstantBufferHandle>(uintptr_t(1));
    m_Device->CreateComputeConstantBuffers(1, &size, &handle);
    EXPECT_EQ(handle, nullptr);
    // Draws skip the random-write and barrier steps.
    m_Device->SetRandomWriteTargetBuffer(0, buffer);
    m_Device->DrawNullGeometry(kPrimitivePoints, 1, 1);
    m_Device->ClearRandomWriteTargets();
}

TEST_F(ComputeGLESTest, IndirectDrawTakesItsCountsFromAKernel)
{
    // The four words follow the layout GL reads for an indirect array draw: 3 vertices, 1
    // instance, first vertex 0 and a reserved zero.
    ComputeProgramHandle kernel = Compile(R"(#version 310 es
layout(local_size_x = 1) in;
layout(std430, binding = 0) buffer Arguments { uint arguments[]; };
void main() { arguments[0] = 3u; arguments[1] = 1u; arguments[2] = 0u; arguments[3] = 0u; }
)");
    ASSERT_NE(kernel, nullptr);
    const ComputeBufferID arguments = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(arguments, 4, 4, kComputeBufferIndirectArguments);
    ComputeBufferBinding target;
    target.resource = arguments;
    m_Device->UpdateComputeResources(0, nullptr, 0, nullptr, 1, &target);
    m_Device->DispatchComputeProgram(kernel, 1, 1, 1);

    // One triangle over the whole target, placed by vertex index alone.
    ASSERT_NE(MakeProgram("!!GLES3#ifdef VERTEX\n#version 300 es\nvoid main() { gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, "
                          "gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n"
                          "out lowp vec4 o;\nvoid main() { o = vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n"),
              nullptr);
    BindLastProgram();
    // The vertices land at (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole clip
    // square. Its count of 3 exists only in the buffer, so the kernel's writes must be visible
    // before the draw reads them.
    m_Device->DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
    const std::vector<uint8_t> pixels = ReadTarget();
    // Opposite corners are both red only if the triangle covered the full target, which needs all
    // three vertices.
    EXPECT_EQ(PixelAt(pixels, m_Size, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, m_Size, m_Size - 1, m_Size - 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    m_Device->DestroyComputeBuffer(arguments);
    m_Device->DestroyComputeProgram(kernel);
}
