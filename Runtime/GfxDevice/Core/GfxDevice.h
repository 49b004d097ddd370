#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDeviceOperations.h"
#include "Runtime/GfxDevice/Core/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"

using GfxIntPair = std::pair<int, int>;
class ImmediateModeData;
class VersionedIndexAllocator;
struct GeometryJobEntry;
struct GeometryJobTable;

// The graphics device: the one object every drawing subsystem talks to. The operations and their
// rules are listed in GfxDeviceOperations.h; this base holds the state all devices share and the
// bodies of the BASE operations. Main thread, except CreateTextureID and CreateComputeBufferID,
// which any thread may call.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

#define ORLEN_GFX_DECLARE_PURE = 0
#define ORLEN_GFX_DECLARE_BASE
#define ORLEN_GFX_DECLARE_OPERATION(kind, result, name, parameters, arguments) virtual result name parameters ORLEN_GFX_DECLARE_##kind;
    ORLEN_GFX_DEVICE_OPERATIONS(ORLEN_GFX_DECLARE_OPERATION)
#undef ORLEN_GFX_DECLARE_OPERATION
#undef ORLEN_GFX_DECLARE_BASE
#undef ORLEN_GFX_DECLARE_PURE

    // A value telling devices apart in cache keys; the OpenGL ES device, like every device here,
    // has none of its own.
    uint64_t GetDeviceTag() const { return 0; }

    // The dynamic vertex buffer, created on first use through CreateDynamicVBO.
    DynamicVBO& GetDynamicVBO();
    // Destroys it; the next use creates a fresh one.
    void ReleaseDynamicVBO();

    void LinkIndexBuffer(IndexBuffer* buffer);
    void UnlinkIndexBuffer(IndexBuffer* buffer);
    void LinkVertexBuffer(VertexBuffer* buffer);
    void UnlinkVertexBuffer(VertexBuffer* buffer);
    // The buffers linked into each list, in link order.
    size_t CountLinkedIndexBuffers() const;
    size_t CountLinkedVertexBuffers() const;
    // Calls the action with every linked index buffer, then every linked vertex buffer; the action
    // may unlink the buffer it is given.
    template<class IndexAction, class VertexAction>
    void ForEachLinkedBuffer(IndexAction indexAction, VertexAction vertexAction);

    // Every device destructor calls this first: destroys the immediate-mode record and deletes the
    // default vertex streams.
    void ReleaseBaseResources();
    // The stream that feeds a channel a mesh lacks: kind 0 white colour then zero, kind 1 the
    // direction words; 8-byte elements, at least vertexCount of them.
    VertexStreamSource GetDefaultVertexStream(int kind, int vertexCount);
    // Null once ReleaseBaseResources ran.
    ImmediateModeData* GetImmediateModeData() { return m_ImmediateMode; }
    // Waits for the geometry jobs of a table index and ends their writes, whoever allocated its fence
    // (a device client allocates them on its side).
    void FinishGeometryJobAt(uint32_t index);
    // The fences of geometry jobs: a caller allocates one per job before scheduling it.
    VersionedIndexAllocator& GetGeometryJobFences() { return *m_GeometryJobFences; }

    int GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsThreadable() const { return m_IsThreadable; }
    bool IsRecording() const { return m_IsRecording; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    bool GetRevertBackfacing() const { return m_RevertBackfacing; }
    int GetForcedCullMode() const { return m_ForcedCullMode; }
    int GetStencilRefBits() const { return m_StencilRefBits; }
    int GetDeviceSetting() const { return m_DeviceSetting; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }

    // The render textures bound with the current targets (slot 0 the active one, null for the back
    // buffer); the device only keeps them for the render-target code.
    void* GetActiveRenderTexture(int index) const { return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveRenderTextures[index] : nullptr; }
    void SetActiveRenderTexture(int index, void* texture)
    {
        if (index >= 0 && index < kMaxSupportedRenderTargets)
            m_ActiveRenderTextures[index] = texture;
    }
    // The cube face the active targets were bound with (-1: none).
    int GetActiveCubeFace() const { return m_ActiveCubeFace; }
    void ClearActiveRenderTextures()
    {
        for (void*& texture : m_ActiveRenderTextures)
            texture = nullptr;
    }

    BuiltinParamBlock& GetBuiltinParamValues() { return m_BuiltinParams; }
    const BuiltinParamBlock& GetBuiltinParamValues() const { return m_BuiltinParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }

protected:
    // Waits for an entry's jobs and ends their writes.
    void FinishGeometryJobEntry(GeometryJobEntry& entry);

    BuiltinParamBlock m_BuiltinParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    void* m_ActiveRenderTextures[kMaxSupportedRenderTargets] = {};
    int32_t m_ActiveCubeFace = -1;
    VertexBuffer* m_DefaultVertexStreams[2] = {};
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int32_t m_StencilRefBits = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_RevertBackfacing = false;
    int32_t m_ForcedCullMode = -1;
    int32_t m_Renderer = kGfxRendererNull;
    int32_t m_DeviceSetting = 0;
    int32_t m_SecondDeviceSetting = 0;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    ImmediateModeData* m_ImmediateMode = nullptr;
    VersionedIndexAllocator* m_GeometryJobFences = nullptr;
    GeometryJobTable* m_GeometryJobs = nullptr;
    GfxBufferListElement* m_IndexBufferList = nullptr;
    GfxBufferListElement* m_VertexBufferList = nullptr;
};

template<class IndexAction, class VertexAction>
void GfxDevice::ForEachLinkedBuffer(IndexAction indexAction, VertexAction vertexAction)
{
    for (GfxBufferListElement *element = m_IndexBufferList->next, *next = nullptr; element != m_IndexBufferList; element = next)
    {
        next = element->next;
        indexAction(*static_cast<IndexBuffer*>(static_cast<GfxBuffer*>(element)));
    }
    for (GfxBufferListElement *element = m_VertexBufferList->next, *next = nullptr; element != m_VertexBufferList; element = next)
    {
        next = element->next;
        vertexAction(*static_cast<VertexBuffer*>(static_cast<GfxBuffer*>(element)));
    }
}

// A device that can run on a render thread (the OpenGL ES and Metal devices).
class GfxThreadableDevice : public GfxDevice
{
public:
    // Binding on a threadable device goes through SetShadersThreadable: this logs the error.
    void SetShadersMainThread(const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties,
                              const ShaderPropertySheet* globalProperties) override;
    // A client calls it with false on the real device right after adopting it, its worker with
    // true on the render thread.
    virtual void FinishThreadedSetup(bool onRenderThread);
    // Binds the programs with the value buffers their parameter tables prepared, one per stage.
    virtual void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) = 0;
};

// The current device and the one that really renders.
bool IsGfxDeviceCreated();
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDeviceUnchecked();
void SetGfxDevice(GfxDevice* device);
// The separate real device when one has been published, else the current device.
GfxDevice& GetRealGfxDevice();
GfxDevice* GetRealGfxDeviceUnchecked();
// Publishes a separate real device and records the calling thread as the render thread.
void SetRealGfxDevice(GfxDevice* device);
void SetRenderThreadToCurrent();
// True when no separate real device exists, or on the recorded render thread.
bool IsRealGfxDeviceThread();
void DestroyRealGfxDevice();
// Main-thread work on the real device outside the device interface (the shell's display surfaces
// and render targets). With a device client in front the client hands the real device (and its
// context) to this thread for the scope and takes back what changed; with the device alone it does
// nothing.
class RealGfxDeviceAccessScope
{
public:
    RealGfxDeviceAccessScope();
    ~RealGfxDeviceAccessScope();
    RealGfxDeviceAccessScope(const RealGfxDeviceAccessScope&) = delete;
    RealGfxDeviceAccessScope& operator=(const RealGfxDeviceAccessScope&) = delete;

private:
    GfxDevice* m_Client = nullptr;
};
// The shell's context scopes (plat::GLContextBorrowHook): with a threaded client, off its render
// thread, the worker holds the real device's context; it hands it over for a scope and takes it
// back after. Otherwise nothing is lent.
namespace plat
{
enum class GLContextRequest : int;
}
bool LendRealGfxDeviceContext(plat::GLContextRequest request);
// 0 direct device, 1 threaded client, 2 client without a thread.
void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();

// The device code that creates real devices installs its creator: the GL creator takes the level
// argument (4: derive the OpenGL ES level from the shell's rendering API).
using GfxDeviceCreator = GfxDevice* (*)(int level);
void SetGLESDeviceCreator(GfxDeviceCreator creator);
GfxDeviceCreator GetGLESDeviceCreator();
void SetMetalDeviceCreator(GfxDeviceCreator creator);
GfxDeviceCreator GetMetalDeviceCreator();
// Renderer 8, 11 or 17: the GL device; 16: the Metal device; anything else (or no creator): null.
GfxDevice* CreateRealGfxDevice(int renderer, bool unusedFlag);
// The flags of device creation (CreateClientGfxDevice).
enum GfxClientCreationFlags : uint32_t
{
    kGfxClientThreaded = 1u << 0,
    kGfxClientPassToRealDevice = 1u << 1,
    kGfxClientCreateDirectly = 1u << 2,
    kGfxClientNoWorker = 1u << 3,
    kGfxClientWorkerWithoutThread = 1u << 4,
};
// The device code that can put a client in front of the real device installs its creator
// (CreateClientGfxDevice); graphics start-up calls it with the renderer and its flags. None
// installed: the real device is created directly.
using ClientGfxDeviceCreator = GfxDevice* (*)(int renderer, uint32_t flags);
void SetClientGfxDeviceCreator(ClientGfxDeviceCreator creator);
ClientGfxDeviceCreator GetClientGfxDeviceCreator();
// The flags graphics start-up passes: every renderer is created directly on this platform.
uint32_t GetGfxDeviceCreationFlags(bool threaded);

// The shell's rendering API (2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal) as a renderer ID; 4 for any other.
int GetRendererForRenderingAPI(int renderingAPI);
// Graphics start-up, once, on the main thread: the before-creation callbacks, the device for the
// shell's rendering API, the derived capabilities, the texture-ID map. False when no device exists.
// clientFlags replaces the creation flags (GfxClientCreationFlags) when not negative: a developer's
// way to run the player over a device client.
bool InitializeGfxDevice(int renderingAPI, int clientFlags = -1);
// What native plug-ins' device-event callbacks (the engine's callback list 35) hear: the device
// exists (sent by InitializeGfxDevice), or is about to go (sent by ShutdownGfxDevice).
enum GfxDeviceEventType : int
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};
// Graphics shutdown, on the main thread: the device-event callbacks hear of it while the device
// still exists, then the current device goes and the texture-ID map is cleared. Nothing without a
// device.
void ShutdownGfxDevice();
// Run by InitializeGfxDevice once the device exists: derives the capabilities that depend on it.
using DerivedGraphicsCapsUpdater = void (*)();
void SetDerivedGraphicsCapsUpdater(DerivedGraphicsCapsUpdater updater);
DerivedGraphicsCapsUpdater GetDerivedGraphicsCapsUpdater();

// The higher layers' work when a lost device's resources come back; each is optional.
class IGfxDeviceResourceRestorer
{
public:
    virtual ~IGfxDeviceResourceRestorer() = default;
    virtual void ReuploadAllTextures() = 0;
    // Every live mesh's geometry into its own buffers, which the device emptied.
    virtual void ReuploadAllMeshes() = 0;
    virtual void RebuildAllShaders() = 0;
    virtual void ReleaseAllRenderTextures() = 0;
};
IGfxDeviceResourceRestorer* GetIGfxDeviceResourceRestorer();
void SetIGfxDeviceResourceRestorer(IGfxDeviceResourceRestorer* restorer);
enum RestoreResourceFlags : uint32_t
{
    kRestoreReleaseRenderTextures = 1 << 0,
    kRestoreRebuildShaders = 1 << 1,
    kRestoreReuploadTextures = 1 << 2,
    kRestoreReuploadMeshes = 1 << 3,
};
// Bit 2, then bit 3, then bit 1, then bit 0.
void RestoreResourcesAfterDeviceLoss(uint32_t flags);

// Points the engine's lower-resolution blit texture at a native texture of the size given (the
// shell's separate render target) and answers the texture's ID, through which the shell's present
// draws it over the system buffers. Installed by the owner of that texture (the screen manager's
// layer); none installed, or an answer of 0: the caller uses a texture ID of its own.
using LowerResBlitTextureBinder = TextureID (*)(intptr_t nativeTexture, int width, int height, int renderingAPI);
void SetLowerResBlitTextureBinder(LowerResBlitTextureBinder binder);
LowerResBlitTextureBinder GetLowerResBlitTextureBinder();

// The rendering-plugin registry's event fan-out, installed by the player.
class IRenderPluginEvents
{
public:
    virtual ~IRenderPluginEvents() = default;
    // Calls every registered render-event callback with the event; bracket runs before and after each.
    virtual void SendPluginRenderEvent(int eventID, void (*bracketBefore)(), void (*bracketAfter)()) = 0;
};
IRenderPluginEvents* GetIRenderPluginEvents();
void SetIRenderPluginEvents(IRenderPluginEvents* events);

// A rectangle given with a bottom-left origin turned into one with a top-left origin, and back.
RectInt FlipRectVertically(const RectInt& rect, int targetHeight);
