/*
 * Compares a direct OpenGL ES device with clients that forward calls or queue them for a worker
 * thread, using the same drawing and the same compute kernel. The fixture owns one headless
 * context and registers a glue object that hands it to the thread in need of it. Draw renders a
 * tinted triangle, reads it back and, for clients, replays it from a display list with other
 * tints. Devices are created and destroyed one after another, because they share that context and
 * the global graphics state.
 */
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/ComputeKernelGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Hands the one headless context to whichever thread acquires it.
class ContextHandingGlue : public FixedAPIShellGlue
{
public:
    // The default of 3 serves the drawing test; the compute test passes 4.
    explicit ContextHandingGlue(plat::GLContext& context, int shellAPI = 3) : FixedAPIShellGlue(shellAPI), m_Context(context) {}
    // A GL context can be current on one thread at a time, so a thread has to release it before
    // the next can acquire it.
    void AcquireContext() override { m_Context.MakeCurrent(); }
    void ReleaseContext() override { plat::GLContext::ClearCurrent(); }

private:
    // Held by reference, so the context must outlive the glue; TearDown resets them in that order.
    plat::GLContext& m_Context;
};

// One vector property, "_Tint".
class ClientTintSheet : public ShaderPropertySheet
{
public:
    explicit ClientTintSheet(const Vector4f& tint) : m_Tint(tint) {}
    // Returns 0 for the one property it knows and -1 for others, leaving the output value
    // untouched in that case.
    int FindVector(int nameID, Vector4f& value) const override
    {
        if (nameID != GetShaderPropertyNameID("_Tint"))
            return -1;
        value = m_Tint;
        return 0;
    }
    int FindMatrix(int, Matrix4x4f&) const override { return -1; }
    int FindTexture(int, TextureID&) const override { return -1; }
    int FindBuffer(int, ComputeBufferID&) const override { return -1; }

private:
    Vector4f m_Tint;
};

GfxDevice* CreateGLESDeviceForClient(int level) { return CreateGfxDeviceGLES(level); }

// The same drawing on a device made directly, through a client that forwards, and through a
// client whose worker thread replays its queue, all over OpenGL ES on one headless context.
class DeviceClientGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.reset(plat::GLContext::Create(3));
        ASSERT_NE(m_Context, nullptr) << "no headless OpenGL ES context";
        ASSERT_TRUE(m_Context->MakeCurrent());
        // Capabilities, enum tables and texture IDs are global to the process, so they are reset
        // before a device fills them for this context.
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
        TextureIdMap::Initialize();
        m_Glue = std::make_unique<ContextHandingGlue>(*m_Context);
        SetIGLESShellGlue(m_Glue.get());
        SetIShaderPropertyNames(&m_Names);
        // Saved so that TearDown can give later tests the creator that was registered before.
        m_PreviousCreator = GetGLESDeviceCreator();
        SetGLESDeviceCreator(&CreateGLESDeviceForClient);
    }
    // Unregisters each object before destroying it, so no global pointer is left to a dead one.
    // The glue goes before the context it refers to.
    void TearDown() override
    {
        SetGLESDeviceCreator(m_PreviousCreator);
        SetIShaderPropertyNames(nullptr);
        SetIGLESShellGlue(nullptr);
        m_Glue.reset();
        m_Context.reset();
        TextureIdMap::Clear();
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
        // A client may have run with a worker thread; the next test starts again from mode 0.
        SetGfxThreadingMode(0);
    }

    struct Drawing
    {
        std::vector<uint8_t> plain;    // the triangle tinted red
        std::vector<uint8_t> replayed; // a display list of the draw, called with a green tint
    };

    // Draws a tinted triangle into a 16 x 16 target and reads it back; then records the draw in
    // a display list and calls it with another tint.
    Drawing Draw(GfxDevice& device, bool withList)
    {
        constexpr int kSize = 16;
        Drawing result;
        RenderSurfaceBase* target = device.CreateRenderColorSurface(device.CreateTextureID(), kSize, kSize, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = target;
        device.SetRenderTargets(setup);
        device.SetViewport(RectInt(0, 0, kSize, kSize));
        GfxRasterState raster;
        // Without culling the triangle's winding does not matter, and the depth test below passes
        // without writing.
        raster.cullMode = kCullOff;
        device.SetRasterState(device.CreateRasterState(raster));
        GfxDepthState depth;
        depth.depthFunc = kFuncAlways;
        depth.depthWrite = 0;
        device.SetDepthState(device.CreateDepthState(depth));

        CreateGpuProgramOutput output;
        GpuProgram* program = device.CreateGpuProgram(ColorProgramText(true, true), output);
        EXPECT_NE(program, nullptr);
        GpuProgramParameters* parameters = output.parameters;
        ChannelBindingMap* channels = output.channels;

        // The corners (-1, -1), (1, -1) and (-1, 1) cover the lower-left half, so one image shows
        // both drawn and cleared pixels.
        const float vertices[] = {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f, 0.0f};
        VertexBuffer* buffer = device.CreateVertexBuffer();
        device.UpdateVertexBuffer(buffer, 0, 0, sizeof(vertices), vertices, 0);
        ChannelInfo layout[kShaderChannelCount] = {};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
        // The stride is 12 bytes, three floats per position, matching the layout above.
        const VertexStreamSource stream = {buffer, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;

        ShaderStagePrograms programs;
        programs.programs[kShaderFragment] = program;
        programs.parameters[kShaderFragment] = parameters;
        auto drawTriangle = [&](const ShaderPropertySheet& tint) {
            // Clears to blue in every call, so pixels the triangle misses have a known colour and
            // nothing of an earlier tint survives.
            device.Clear(1, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
            // As the shader pass binds: a threadable device gets the values prepared here.
            if (device.IsThreadable())
            {
                std::vector<uint8_t> values(size_t(parameters->GetValueBufferSize()) + 16);
                // Resolves the sheet into plain bytes on the calling thread, so the device
                // receives finished values and never the sheet itself.
                parameters->PrepareValues(nullptr, &tint, values.data(), values.data(), nullptr, nullptr);
                const uint8_t* stageValues[kShaderStageCount] = {values.data(), values.data()};
                // The cast holds only because IsThreadable returned true.
                static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, stageValues);
            }
            else
                device.SetShadersMainThread(programs, nullptr, &tint);
            device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
        };
        auto read = [&] {
            std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
            EXPECT_TRUE(device.ReadPixelsRGBA32(0, 0, kSize, kSize, pixels.data()));
            return pixels;
        };

        drawTriangle(ClientTintSheet(Vector4f(1.0f, 0.0f, 0.0f, 1.0f)));
        result.plain = read();

        if (withList)
        {
            // Valid only for client devices, so callers pass withList as false for the direct one.
            GfxDeviceClient& client = static_cast<GfxDeviceClient&>(device);
            client.BeginRecording();
            // White is not expected in any result: if replay kept the recorded tint instead of the
            // caller's, the pixel check would show it.
            drawTriangle(ClientTintSheet(Vector4f(1.0f, 1.0f, 1.0f, 1.0f)));
            GfxDisplayList* list = nullptr;
            EXPECT_TRUE(client.EndRecording(&list, nullptr));
            if (list != nullptr)
            {
                // The tint came from the second sheet: each call patches it from its own values.
                const ClientTintSheet yellow(Vector4f(1.0f, 1.0f, 0.0f, 1.0f));
                // Two calls with different tints: the green result shows that the second call does
                // not reuse values patched in by the first.
                list->Call(&yellow);
                const ClientTintSheet green(Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
                list->Call(&green);
                result.replayed = read();
                // The list came from this device, so it is released before the caller destroys the
                // device.
                list->Release(kMemGfxDevice);
            }
        }

        // Leaves color[0] unset and binds this in place of the surface, so the target is no longer
        // in use when it is destroyed below.
        RenderTargetSetup backBuffer;
        backBuffer.colorCount = 1;
        device.SetRenderTargets(backBuffer);
        device.DeleteVertexBuffer(buffer);
        device.DestroyGpuProgram(program);
        device.DestroyRenderSurface(target);
        return result;
    }

    std::unique_ptr<plat::GLContext> m_Context;
    std::unique_ptr<ContextHandingGlue> m_Glue;
    SequentialTestPropertyNames m_Names;
    GfxDeviceCreator m_PreviousCreator = nullptr;
};
}

TEST_F(DeviceClientGLESTest, DirectForwardingAndQueueingDevicesDrawTheSamePixels)
{
    Drawing direct;
    {
        LogCapture creationLog; // the driver's strings and extensions
        // The scope destroys this device before the loop creates the clients, which need the same
        // context. Only its pixels are kept, as the reference.
        std::unique_ptr<GfxDevice> device(CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientCreateDirectly));
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device.get());
        direct = Draw(*device, false);
        SetGfxDevice(nullptr);
    }
    // The triangle covers the lower-left half: red there, the clear colour in the far corner.
    EXPECT_EQ((std::vector<uint8_t>(direct.plain.begin(), direct.plain.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The last of 256 pixels starts at byte 255 * 4 = 1020, diagonally opposite the first pixel.
    const size_t farCorner = (16 * 16 - 1) * 4;
    EXPECT_EQ((std::vector<uint8_t>(direct.plain.begin() + farCorner, direct.plain.begin() + farCorner + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));

    for (uint32_t flags : {0u, uint32_t(kGfxClientThreaded)})
    {
        SCOPED_TRACE(flags != 0 ? "threaded client" : "forwarding client");
        GfxDevice* device = nullptr;
        {
            // Captures only the creation messages; the scope ends before drawing, so later
            // messages are not swallowed.
            LogCapture creationLog;
            device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
        }
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
        const Drawing drawing = Draw(*device, true);
        // The global pointer is cleared before the device is deleted, so it never points at freed
        // memory.
        SetGfxDevice(nullptr);
        ORLEN_DELETE(device, kMemGfxDevice);
        // Compares every byte of the image, so a difference along the triangle's edge would fail
        // too.
        EXPECT_EQ(drawing.plain, direct.plain);
        // Stops here when no list was replayed, because the lines below index into the pixels.
        ASSERT_EQ(drawing.replayed.size(), direct.plain.size());
        // Draws are recorded only by a threaded client; the forwarding one drew while recording, so
        // its list clears and binds but draws nothing.
        const std::vector<uint8_t> drawn = flags != 0 ? std::vector<uint8_t>{0, 255, 0, 255} : std::vector<uint8_t>{0, 0, 255, 255};
        EXPECT_EQ((std::vector<uint8_t>(drawing.replayed.begin(), drawing.replayed.begin() + 4)), drawn) << "the last call's tint";
        // The far corner is blue for both clients, since each replay clears and the triangle never
        // reaches it.
        EXPECT_EQ((std::vector<uint8_t>(drawing.replayed.begin() + farCorner, drawing.replayed.begin() + farCorner + 4)),
                  (std::vector<uint8_t>{0, 0, 255, 255}));
    }
}

TEST_F(DeviceClientGLESTest, ComputeKernelRunsTheSameThroughEveryClient)
{
    // The shell's OpenGL ES 3.1, for compute.
    m_Glue = std::make_unique<ContextHandingGlue>(*m_Context, 4);
    // Assigning m_Glue destroyed the glue registered in SetUp, so the new one must be registered
    // before any device is created.
    SetIGLESShellGlue(m_Glue.get());
    for (uint32_t flags : {uint32_t(kGfxClientCreateDirectly), 0u, uint32_t(kGfxClientThreaded)})
    {
        // The direct flag is compared first because it would also pass the non-zero test meant for
        // the threaded client.
        SCOPED_TRACE(flags == kGfxClientCreateDirectly ? "direct" : flags != 0 ? "threaded client" : "forwarding client");
        GfxDevice* device = nullptr;
        {
            LogCapture creationLog;
            device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
        }
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device);
        // Checked after creation, because the capabilities describe the device that was just made.
        ASSERT_TRUE(gGraphicsCaps.hasComputeShaders);
        const CountingKernelRun run = RunCountingKernelGLES(*device, 5);
        SetGfxDevice(nullptr);
        ORLEN_DELETE(device, kMemGfxDevice);
        EXPECT_TRUE(run.compiled);
        // Element i is i * 5, up to 7 * 5 = 35. The count of 8 in word 1 comes from two groups of
        // four invocations and does not depend on the multiplier.
        EXPECT_EQ(run.values, (std::vector<uint32_t>{0, 5, 10, 15, 20, 25, 30, 35}));
        EXPECT_EQ(run.arguments, (std::vector<uint32_t>{0, 8, 0, 0}));
    }
}
