/*
 * Pins down the GfxDevice interface: the order of its virtual functions, the answers of the base
 * class, and the nested calls that some operations make. The order test expands the operation list
 * macro and compares names and virtual table slots with a hand-written list. Most behaviour tests
 * use a RecordingGfxDevice, whose log shows the outer call first and then the calls it triggers.
 * The creation tests work on process-wide state, namely the device creator, the current device and
 * the event callbacks, so they put it back at their end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The operations after the destructor, in the order of the interface.
static const char* const kGfxDeviceOperationNamesInOrder[] = {
    "InvalidateState",
    "BeforePluginEvent",
    "AfterPluginEvent",
    "GetDeviceLevel",
    "SetDeviceSetting",
    "Clear",
    "SetInvertProjectionMatrix",
    "BlendBarrier",
    "CreateBlendState",
    "CreateDepthState",
    "CreateStencilState",
    "CreateRasterState",
    "SetBlendState",
    "SetRasterState",
    "SetDepthState",
    "SetStencilState",
    "SetStencilRefBits",
    "SetSRGBWrite",
    "GetSRGBWrite",
    "SetRevertBackfacing",
    "SetForceCullMode",
    "SetWireframe",
    "GetWireframe",
    "SetWorldMatrixAndType",
    "SetWorldMatrix",
    "SetViewMatrix",
    "SetProjectionMatrix",
    "GetWorldViewMatrix",
    "GetWorldMatrix",
    "GetViewMatrix",
    "GetProjectionMatrix",
    "GetDeviceProjectionMatrix",
    "CalculateDeviceProjectionMatrix",
    "SetLODFade",
    "SetMirroredTransform",
    "SetViewport",
    "GetViewport",
    "SetScissorRect",
    "DisableScissor",
    "IsScissorEnabled",
    "GetScissorRect",
    "SetTextures",
    "SetTextureParams",
    "SetShaderProperties",
    "CreateGpuProgram",
    "SetShadersMainThread",
    "IsShaderActive",
    "DestroySubProgram",
    "DestroyGpuProgram",
    "RegisterConstantBuffer",
    "CreateIndexBuffer",
    "UpdateIndexBuffer",
    "BeginIndexBufferWrite",
    "EndIndexBufferWrite",
    "DeleteIndexBuffer",
    "CreateVertexBuffer",
    "UpdateVertexBuffer",
    "BeginVertexBufferWrite",
    "EndVertexBufferWrite",
    "DeleteVertexBuffer",
    "GetVertexDeclaration",
    "DrawBuffers",
    "ScheduleGeometryJobs",
    "ScheduleDynamicVBOGeometryJobs",
    "WaitGeometryJob",
    "WaitAllGeometryJobs",
    "AddBatchStats",
    "BeginDynamicBatching",
    "DynamicBatchMesh",
    "EndDynamicBatching",
    "DynamicBatchMeshList",
    "DynamicBatchRawGeometry",
    "AddDynamicBatchStats",
    "AddSetPassStat",
    "ReleaseSharedMeshData",
    "ReleaseSharedTextureData",
    "ReleaseSharedObject",
    "CreateSkinPoseBuffer",
    "DeleteSkinPoseBuffer",
    "UpdateSkinPoseBuffer",
    "SkinOnGPU",
    "SetRenderTargets",
    "CreateRenderColorSurface",
    "CreateRenderDepthSurface",
    "DestroyRenderSurface",
    "ResolveColorSurface",
    "ResolveDepthIntoTexture",
    "DiscardContents",
    "ResetActiveRenderTargetFlags",
    "ResetRenderSurfaceFlags",
    "GetActiveRenderColorSurface",
    "GetActiveRenderDepthSurface",
    "GetActiveRenderTargetCount",
    "GetActiveRenderSurfaceWidth",
    "GetActiveRenderSurfaceHeight",
    "GetBackBufferColorSurface",
    "GetBackBufferDepthSurface",
    "SetBackBufferColorSurface",
    "SetBackBufferDepthSurface",
    "AllocRenderSurface",
    "CopyRenderSurfaceDesc",
    "DeallocRenderSurface",
    "SupportsRenderTextureSize",
    "SetRenderSurfaceHint",
    "CreateTextureID",
    "FreeTextureID",
    "RegisterNativeTexture",
    "UnregisterNativeTexture",
    "UploadTexture2D",
    "UploadTextureSubData2D",
    "UploadTextureCube",
    "UploadTexture3D",
    "DeleteTexture",
    "ReservedTextureQuery",
    "ReservedTextureUpload",
    "PresentsAtEndOfFrame",
    "BeginFrame",
    "EndFrame",
    "PresentFrame",
    "PresentFrameWithParams",
    "DynamicVBOFrameEnd",
    "IsValidState",
    "HandleInvalidState",
    "ReservedDeviceHook",
    "FinishRendering",
    "InsertCPUFence",
    "GetNextCPUFence",
    "WaitOnCPUFence",
    "AcquireContext",
    "ReleaseContext",
    "DrawImmediateShape",
    "ImmediateVertex",
    "ImmediateNormal",
    "ImmediateColor",
    "ImmediateTexCoordAll",
    "ImmediateTexCoord",
    "ImmediateBegin",
    "ImmediateEnd",
    "ReadPixelsRGBA32",
    "ReadbackImage",
    "GrabIntoRenderTexture",
    "BeforeDrawCall",
    "ReservedDrawHook",
    "ReinitializeContext",
    "ResetFrameStats",
    "BeginFrameStats",
    "EndFrameStats",
    "SaveFrameStats",
    "RestoreFrameStats",
    "SynchronizeFrameStats",
    "SetGlobalDepthBias",
    "SetTextureName",
    "SetRenderSurfaceName",
    "SetVertexBufferName",
    "SetIndexBufferName",
    "SetGpuProgramName",
    "RestoreAfterContextLoss",
    "FlushCommands",
    "GetDefaultRenderTextureFormat",
    "GetDefaultHDRRenderTextureFormat",
    "GetNativeDevice",
    "GetNativeTexturePointer",
    "IssuePluginEvent",
    "IssuePluginEventWithCallback",
    "CreateComputeBufferID",
    "FreeComputeBufferID",
    "SetComputeBufferData",
    "GetComputeBufferData",
    "CopyComputeBufferCount",
    "SetRandomWriteTargetTexture",
    "SetRandomWriteTargetBuffer",
    "ClearRandomWriteTargets",
    "HasRandomWriteTargets",
    "CompileComputeShader",
    "DestroyComputeProgram",
    "ResolveComputeProgramResources",
    "CreateComputeConstantBuffers",
    "DestroyComputeConstantBuffers",
    "CreateComputeBuffer",
    "DestroyComputeBuffer",
    "SetComputeUniform",
    "UpdateComputeConstantBuffers",
    "UpdateComputeResources",
    "ReservedComputeCall",
    "DispatchComputeProgram",
    "DrawNullGeometry",
    "DrawNullGeometryIndirect",
    "SetStereoTarget",
    "NotifyVRModuleA",
    "NotifyVRModuleB",
    "NotifyVRModuleC",
    "ReservedCapabilityQuery",
    "GetFrameResourceKey",
    "ReservedPointerQuery",
    "ForwardStereoCameraValue",
    "CreateDynamicVBO",
};

// Pairs an operation's name as declared with the slot the compiler gave it, so a mismatch can be
// reported by name.
struct DeclaredOperation
{
    const char* name;
    int slot;
};

// The virtual-table slot of a member-function pointer (Itanium C++ ABI: the pointer word holds the
// table offset, plus one on x86-64; on ARM the virtual bit sits in the adjustment).
template<class MemberFunction>
int VirtualSlotOf(MemberFunction function)
{
    // Mirrors the two words of a member function pointer in this ABI; the adjustment is not used,
    // but it has to be there for the sizes to agree.
    struct Words
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } words;
    // Stops the build on an ABI with another layout, where the copy below would read the wrong
    // bytes.
    static_assert(sizeof(function) == sizeof(words));
    std::memcpy(&words, &function, sizeof(words));
#if defined(__aarch64__) || defined(__arm__)
    // The word is the plain table offset: with 8-byte pointers, 16 / 8 is slot 2.
    return static_cast<int>(words.pointer / sizeof(void*));
#else
    // A virtual function is marked by adding one to the offset: 17 becomes (17 - 1) / 8, slot 2.
    // The function must be virtual, since for others the word is a code address.
    return static_cast<int>((words.pointer - 1) / sizeof(void*));
#endif
}

std::vector<DeclaredOperation> DeclaredOperations()
{
    std::vector<DeclaredOperation> operations;
// The macro is applied to each entry of the operation list and uses just the name, once as text
// and once as a member pointer. An overloaded operation would not compile here, because its
// address would be ambiguous.
#define ORLEN_TEST_COLLECT_OPERATION(kind, result, name, parameters, arguments) \
    operations.push_back({#name, VirtualSlotOf(&GfxDevice::name)});
    ORLEN_GFX_DEVICE_OPERATIONS(ORLEN_TEST_COLLECT_OPERATION)
#undef ORLEN_TEST_COLLECT_OPERATION
    return operations;
}

// Reports its own destruction through a flag owned by the test, which must outlive the program
// object.
struct ProbeGpuProgram : GpuProgram
{
    explicit ProbeGpuProgram(bool* destroyed) : m_Destroyed(destroyed) {}
    ~ProbeGpuProgram() override { *m_Destroyed = true; }
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    bool* m_Destroyed;
};

// The plugin callback is a plain function taking an int, so it has nowhere to keep its result but
// a static.
int s_PluginCallbackValue = 0;
void RecordPluginCallback(int value) { s_PluginCallbackValue = value; }
}

TEST(GfxDeviceInterface, OperationsKeepTheirOrderInTheVirtualTable)
{
    const std::vector<DeclaredOperation> operations = DeclaredOperations();
    // Fatal on purpose: the loop indexes the name array with the operation count and would run
    // past its end if the list had grown.
    ASSERT_EQ(operations.size(), std::size(kGfxDeviceOperationNamesInOrder));
    for (size_t i = 0; i < operations.size(); ++i)
    {
        EXPECT_STREQ(operations[i].name, kGfxDeviceOperationNamesInOrder[i]);
        // Slots 0 and 1 are the destructor's (complete and deleting).
        EXPECT_EQ(operations[i].slot, static_cast<int>(i) + 2) << operations[i].name;
    }
    EXPECT_EQ(VirtualSlotOf(&GfxDevice::SetWorldMatrixAndType), 25);
    EXPECT_EQ(VirtualSlotOf(&GfxDevice::SetLODFade), 35);
    // The 196 operations follow the two destructor slots, so the last one is 2 + 195 = 197.
    EXPECT_EQ(VirtualSlotOf(&GfxDevice::CreateDynamicVBO), 197); // 198 slots in all
    // The threadable device adds its own functions behind the inherited table, so these two slots
    // move whenever GfxDevice gains or loses an operation.
    EXPECT_EQ(VirtualSlotOf(&GfxThreadableDevice::FinishThreadedSetup), 198);
    EXPECT_EQ(VirtualSlotOf(&GfxThreadableDevice::SetShadersThreadable), 199);
}

TEST(GfxDeviceInterface, BaseDefaultsAnswerAsDocumented)
{
    RecordingGfxDevice device;
    EXPECT_EQ(device.GetDeviceLevel(), 0);
    // The arguments are arbitrary and differ from one another, so the answer (1, 1) cannot be an
    // echo of them.
    EXPECT_EQ(device.ReservedTextureQuery(1, 2, 3, 4, 5, 6), GfxIntPair(1, 1));
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_EQ(device.InsertCPUFence(), 0u);
    EXPECT_EQ(device.GetNextCPUFence(), 0u);
    EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
    EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 2);
    EXPECT_EQ(device.GetNativeDevice(), nullptr);
    EXPECT_EQ(device.GetNativeTexturePointer(11), nullptr);
    EXPECT_FALSE(device.HasRandomWriteTargets());
    // Compute shaders, skinning buffers and vertex declarations answer null on the base, so
    // callers have to cope with a null result.
    EXPECT_EQ(device.CompileComputeShader("x", 1), nullptr);
    EXPECT_TRUE(device.ReservedCapabilityQuery());
    EXPECT_EQ(device.GetFrameResourceKey(), 0u);
    EXPECT_EQ(device.ReservedPointerQuery(), nullptr);
    EXPECT_EQ(device.ForwardStereoCameraValue(7), 0);
    EXPECT_EQ(device.CreateSkinPoseBuffer(), nullptr);
    EXPECT_EQ(device.GetVertexDeclaration(nullptr), nullptr);
    EXPECT_EQ(device.GetRenderer(), kGfxRendererNull);
    EXPECT_FALSE(device.IsInsideFrame());
    EXPECT_FALSE(device.GetInvertProjectionMatrix());
    // -1 means that no cull mode is forced; it is also what InvalidateState goes back to.
    EXPECT_EQ(device.GetForcedCullMode(), -1);
    device.SetDeviceSetting(5);
    device.SetStencilRefBits(0x30);
    device.SetGlobalDepthBias(1.5f, 2.5f);
    EXPECT_EQ(device.GetDeviceSetting(), 5);
    EXPECT_EQ(device.GetStencilRefBits(), 0x30);
    // The first argument is the constant bias and the second the slope bias; unequal values reveal
    // a swap.
    EXPECT_EQ(device.GetGlobalDepthBias(), 1.5f);
    EXPECT_EQ(device.GetGlobalSlopeDepthBias(), 2.5f);
    device.BeginFrame();
    // The flag is true just between BeginFrame and EndFrame.
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
}

TEST(GfxDeviceInterface, InvalidateStateClearsForcedCullAndRevertedBackfacing)
{
    RecordingGfxDevice device;
    device.SetForceCullMode(kCullFront);
    device.SetRevertBackfacing(true);
    // InvalidateState is reached indirectly, since BeforePluginEvent calls it. Both settings are
    // therefore lost around a plugin event and have to be set again afterwards.
    device.BeforePluginEvent();
    EXPECT_EQ(device.GetForcedCullMode(), -1);
    EXPECT_FALSE(device.GetRevertBackfacing());
}

TEST(GfxDeviceInterface, WorldMatrixAndTypeSetsTheMatrixThenTheMirrorFromBitTwo)
{
    struct Case { uint32_t type; bool mirrored; };
    // Bit 2, with the value 4, decides the mirroring and the lower bits must not matter: 3 is
    // binary 011 and stays unmirrored, 5 is binary 101 and is mirrored.
    for (const Case& c : {Case{0, false}, Case{4, true}, Case{3, false}, Case{5, true}})
    {
        RecordingGfxDevice device;
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(1, 2, 3));
        device.SetWorldMatrixAndType(matrix, c.type);
        // The order is part of the contract: the matrix goes in first and the mirror flag follows,
        // both through the virtual functions, so a device overriding either one sees the call.
        EXPECT_EQ(device.CallNames(), (std::vector<std::string>{"SetWorldMatrixAndType", "SetWorldMatrix", "SetMirroredTransform"}));
        EXPECT_EQ(device.Calls()[2].arguments, c.mirrored ? "true" : "false");
        EXPECT_EQ(device.IsMirrored(), c.mirrored);
        // Element 12 is the first entry of the last column, the x of the translation.
        EXPECT_EQ(device.GetWorldMatrix()[12], 1.0f);
    }
}

TEST(GfxDeviceInterface, SetShadersMainThreadOnAThreadableDeviceIsRefusedWithItsMessage)
{
    // Has to exist before the call, as it counts the messages logged during its lifetime.
    LogCapture log;
    RecordingGfxDevice device;
    // Empty programs and null pointers will do, because the call is turned down with a message
    // before it would need them.
    device.SetShadersMainThread(ShaderStagePrograms(), nullptr, nullptr);
    EXPECT_EQ(log.Count("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"), 1);
}

TEST(GfxDeviceInterface, DestroyGpuProgramDeletesAndIgnoresNull)
{
    RecordingGfxDevice device;
    device.DestroyGpuProgram(nullptr);
    bool destroyed = false;
    // The device takes ownership and deletes the program, so the test must not delete it again.
    device.DestroyGpuProgram(new ProbeGpuProgram(&destroyed));
    EXPECT_TRUE(destroyed);
}

TEST(GfxDeviceInterface, RenderTextureSizeIsSupportedUpToTheMaximum)
{
    RecordingGfxDevice device;
    const int maximum = gGraphicsCaps.maxRenderTextureSize;
    EXPECT_TRUE(device.SupportsRenderTextureSize(maximum, maximum));
    // One dimension at a time goes over the limit, so a check that looked at width or height alone
    // would fail one of the two lines.
    EXPECT_FALSE(device.SupportsRenderTextureSize(maximum + 1, maximum));
    EXPECT_FALSE(device.SupportsRenderTextureSize(maximum, maximum + 1));
}

TEST(GfxDeviceInterface, ActiveSurfaceSizeComesFromTheActiveColorSurface)
{
    // Width and height differ, so an exchange of the two would show.
    RecordingGfxDevice device(kGfxRendererNull, 40, 30);
    EXPECT_EQ(device.GetActiveRenderSurfaceWidth(), 40);
    EXPECT_EQ(device.GetActiveRenderSurfaceHeight(), 30);
    const std::vector<std::string> names = device.CallNames();
    // Both size getters ask for the active colour surface through the virtual function and keep no
    // size of their own, so they follow a change of render target.
    EXPECT_EQ(names, (std::vector<std::string>{"GetActiveRenderSurfaceWidth", "GetActiveRenderColorSurface", "GetActiveRenderSurfaceHeight", "GetActiveRenderColorSurface"}));
}

TEST(GfxDeviceInterface, PluginCallbackIsBracketedByPluginEvents)
{
    RecordingGfxDevice device;
    device.IssuePluginEventWithCallback(&RecordPluginCallback, 42);
    EXPECT_EQ(s_PluginCallbackValue, 42);
    // The state is invalidated on both sides of the callback, because foreign code may change
    // device state behind the engine's back. The callback itself is no device operation and leaves
    // no entry in the log.
    EXPECT_EQ(device.CallNames(), (std::vector<std::string>{"IssuePluginEventWithCallback", "BeforePluginEvent", "InvalidateState", "AfterPluginEvent", "InvalidateState"}));
}

TEST(GfxDeviceInterface, BufferListsLinkAtTheTailAndUnlink)
{
    RecordingGfxDevice device;
    VertexBuffer* first = device.CreateVertexBuffer();
    VertexBuffer* second = device.CreateVertexBuffer();
    IndexBuffer* indices = device.CreateIndexBuffer();
    // Creating a buffer already links it into the device's list, with no separate call.
    EXPECT_EQ(device.CountLinkedVertexBuffers(), 2u);
    EXPECT_EQ(device.CountLinkedIndexBuffers(), 1u);
    device.LinkVertexBuffer(first); // relinking moves it to the tail, not twice into the list
    EXPECT_EQ(device.CountLinkedVertexBuffers(), 2u);
    // Deleting has to unlink as well, or the list would keep a pointer to a freed buffer.
    device.DeleteVertexBuffer(first);
    device.DeleteVertexBuffer(second);
    device.DeleteIndexBuffer(indices);
    EXPECT_EQ(device.CountLinkedVertexBuffers(), 0u);
    EXPECT_EQ(device.CountLinkedIndexBuffers(), 0u);
}

TEST(GfxDeviceInterface, FlipRectVerticallyTurnsTheOrigin)
{
    struct Case { RectInt rect; int height; RectInt expected; };
    // The new y is height - (y + rect height): 100 - (20 + 30) = 50. A negative result is clipped
    // to 0 and the height shrinks by the same amount: 100 - (90 + 20) = -10 leaves y 0 and height
    // 10, and 5 - 10 = -5 leaves height 5.
    const Case cases[] = {
        {{0, 0, 10, 10}, 100, {0, 90, 10, 10}},
        {{5, 20, 10, 30}, 100, {5, 50, 10, 30}},
        {{0, 90, 10, 20}, 100, {0, 0, 10, 10}},   // clipped at the top
        {{0, 0, 10, 10}, 5, {0, 0, 10, 5}},
    };
    for (const Case& c : cases)
    {
        const RectInt flipped = FlipRectVertically(c.rect, c.height);
        EXPECT_EQ(flipped.x, c.expected.x);
        EXPECT_EQ(flipped.y, c.expected.y);
        EXPECT_EQ(flipped.width, c.expected.width);
        EXPECT_EQ(flipped.height, c.expected.height);
    }
}

TEST(GfxDeviceInterface, DimensionAndPrimitiveTables)
{
    const char* const names[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    // The loop includes kTexDimAny, the last entry, so the array needs a name for each value from
    // 0 up to it.
    for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
        EXPECT_STREQ(GetTextureDimensionName(dimension), names[dimension]);
    struct Case { int type; int count; int primitives; };
    // Nine vertices make 9 / 3 = 3 triangles, 9 - 2 = 7 in a strip, 9 / 2 = 4 lines with the odd
    // vertex dropped, 9 - 1 = 8 in a line strip, and 9 points; eight make 8 / 4 = 2 quads. An
    // unknown type counts 0 instead of failing.
    for (const Case& c : {Case{0, 9, 3}, Case{1, 9, 7}, Case{2, 8, 2}, Case{3, 9, 4}, Case{4, 9, 8}, Case{5, 9, 9}, Case{6, 9, 0}})
        EXPECT_EQ(GetPrimitiveCount(c.count, c.type), c.primitives) << c.type;
}

TEST(GfxDeviceCreation, RenderersComeFromTheRenderingAPIAndNeedTheirCreator)
{
    struct Case { int api; int renderer; };
    // 2, 3 and 4 have renderers of their own, while 0, 1 and 5 all map to renderer 4.
    for (const Case& c : {Case{2, 8}, Case{3, 11}, Case{4, 16}, Case{1, 4}, Case{5, 4}, Case{0, 4}})
        EXPECT_EQ(GetRendererForRenderingAPI(c.api), c.renderer) << c.api;
    // No creator serves this renderer, so the result is null and callers have to check it.
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererNull, false), nullptr);

    // Static so that the lambda can write it without a capture; a lambda with captures would not
    // convert to the plain function pointer a creator has to be.
    static int s_RequestedLevel = 0;
    SetGLESDeviceCreator([](int level) -> GfxDevice* { s_RequestedLevel = level; return new RecordingGfxDevice(kGfxRendererOpenGLES3x); });
    GfxDevice* device = CreateRealGfxDevice(kGfxRendererOpenGLCore, false);
    ASSERT_NE(device, nullptr);
    // The creator receives a level, not the renderer constant; OpenGL core asks for 4.
    EXPECT_EQ(s_RequestedLevel, 4);
    // CreateRealGfxDevice hands the device to the caller and does not make it the current one, as
    // the check for no current device further down relies on.
    delete device;

    EXPECT_FALSE(InitializeGfxDevice(7)); // no device for an unknown API; the current device stays null
    EXPECT_FALSE(IsGfxDeviceCreated());
    ASSERT_TRUE(InitializeGfxDevice(3));
    EXPECT_TRUE(IsGfxDeviceCreated());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES3x);
    // Without a threaded front end the current device and the real device are one object, and the
    // calling thread counts as the device thread.
    EXPECT_EQ(&GetRealGfxDevice(), &GetGfxDevice());
    EXPECT_TRUE(IsRealGfxDeviceThread());
    delete &GetGfxDevice();
    // Clears the global pointer right after the delete, since it would otherwise keep pointing at
    // freed memory and IsGfxDeviceCreated would still say yes.
    SetGfxDevice(nullptr);
    SetGLESDeviceCreator(nullptr);
}

namespace
{
std::vector<std::string> s_DeviceEvents;
// Notes with the event type whether a current device existed at that moment, so the test can check
// the timing and not just the sequence.
void NoteDeviceEvent(int eventType)
{
    s_DeviceEvents.push_back(std::to_string(eventType) + (IsGfxDeviceCreated() ? " with a device" : " without a device"));
}
} // namespace

TEST(GfxDeviceCreation, PluginDeviceEventsHearTheDeviceArriveAndGoWhileItExists)
{
    // The list is static and would still hold the events of an earlier run when the test is
    // repeated.
    s_DeviceEvents.clear();
    GetCallbackListRegistry().graphicsDeviceEvents.Register(&NoteDeviceEvent);
    // InitializeGfxDevice makes this device the current one, and here ShutdownGfxDevice ends its
    // life instead of the test.
    SetGLESDeviceCreator([](int) -> GfxDevice* { return ORLEN_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererOpenGLES3x); });

    EXPECT_FALSE(InitializeGfxDevice(7));
    EXPECT_TRUE(s_DeviceEvents.empty()) << "no device, no event";
    ASSERT_TRUE(InitializeGfxDevice(3));
    ShutdownGfxDevice();
    EXPECT_FALSE(IsGfxDeviceCreated());
    // A second shutdown finds no device and must be harmless and silent; a further event would
    // show up in the list below.
    ShutdownGfxDevice();
    // Event 0 comes after the device is installed and event 1 before it is taken away, so a plugin
    // can use the device in both.
    EXPECT_EQ(s_DeviceEvents, (std::vector<std::string>{"0 with a device", "1 with a device"}));

    // Registry and creator outlast the test, so both are restored; a callback left behind would
    // keep noting the events of later tests.
    GetCallbackListRegistry().graphicsDeviceEvents.Unregister(&NoteDeviceEvent);
    SetGLESDeviceCreator(nullptr);
}
