/*
 * Keeps process-wide pointers to the current and the real graphics device, and creates, publishes
 * and destroys devices through creators registered in hook slots. Rendering code reaches a device
 * through the current pointer, which may be a client standing in front of a separate real device.
 * InitializeGfxDevice picks a renderer, creates the device and publishes it before the caps hook
 * and the initialize event run; ShutdownGfxDevice sends its event before withdrawing the pointer.
 * When client and real device differ, the context functions borrow the real device's context by
 * calling the client.
 */
#include <atomic>
#include <thread>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"

// Each slot gives a getter, such as GetGLESDeviceCreator, that can return null when nothing is
// registered, so the code below tests it before calling.
ORLEN_DEFINE_HOOK_SLOT(LowerResBlitTextureBinder, LowerResBlitTextureBinder)

ORLEN_DEFINE_HOOK_SLOT(DerivedGraphicsCapsUpdater, DerivedGraphicsCapsUpdater)

ORLEN_DEFINE_HOOK_SLOT(ClientGfxDeviceCreator, ClientGfxDeviceCreator)

ORLEN_DEFINE_HOOK_SLOT(GfxDeviceCreator, MetalDeviceCreator)

ORLEN_DEFINE_HOOK_SLOT(GfxDeviceCreator, GLESDeviceCreator)

ORLEN_DEFINE_INTERFACE_SLOT(IGfxDeviceResourceRestorer)
ORLEN_DEFINE_INTERFACE_SLOT(IRenderPluginEvents)

namespace
{
std::atomic<GfxDevice*> s_CurrentDevice{nullptr};
std::atomic<GfxDevice*> s_RealDevice{nullptr};
std::atomic<std::thread::id> s_RenderThread{};
std::atomic<int> s_ThreadingMode{0};

// The level argument that tells the GL device to derive its level from the shell's rendering API.
constexpr int kGLLevelFromRenderingAPI = 4;
}

bool IsGfxDeviceCreated() { return s_CurrentDevice.load(std::memory_order_acquire) != nullptr; }
GfxDevice& GetGfxDevice() { return *s_CurrentDevice.load(std::memory_order_acquire); }
GfxDevice* GetGfxDeviceUnchecked() { return s_CurrentDevice.load(std::memory_order_acquire); }
void SetGfxDevice(GfxDevice* device) { s_CurrentDevice.store(device, std::memory_order_release); }

// Falls back to the current device when no real one is registered. Comparing the current device
// with this result therefore tells whether a separate client is in front.
GfxDevice* GetRealGfxDeviceUnchecked()
{
    GfxDevice* real = s_RealDevice.load(std::memory_order_acquire);
    return real != nullptr ? real : GetGfxDeviceUnchecked();
}
GfxDevice& GetRealGfxDevice() { return *GetRealGfxDeviceUnchecked(); }

// Call this on the thread that will render, because the calling thread is recorded as the render
// thread along with the pointer.
void SetRealGfxDevice(GfxDevice* device)
{
    s_RealDevice.store(device, std::memory_order_release);
    SetRenderThreadToCurrent();
}

void SetRenderThreadToCurrent() { s_RenderThread.store(std::this_thread::get_id(), std::memory_order_release); }

bool IsRealGfxDeviceThread()
{
    // With no separate real device registered, every thread passes this test.
    if (s_RealDevice.load(std::memory_order_acquire) == nullptr)
        return true;
    return s_RenderThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void DestroyRealGfxDevice()
{
    // The exchange takes the pointer and clears it in one step, so two callers can't both delete
    // the same device.
    GfxDevice* real = s_RealDevice.exchange(nullptr, std::memory_order_acq_rel);
    if (real != nullptr)
        ORLEN_DELETE(real, kMemGfxDevice);
}

RealGfxDeviceAccessScope::RealGfxDeviceAccessScope()
{
    GfxDevice* current = GetGfxDeviceUnchecked();
    if (current == nullptr || current == GetRealGfxDeviceUnchecked())
        return;
    // Remembering the client makes the destructor release the same object that was acquired, even
    // if the current device is replaced during the scope.
    m_Client = current;
    m_Client->AcquireContext();
}

RealGfxDeviceAccessScope::~RealGfxDeviceAccessScope()
{
    if (m_Client != nullptr)
        m_Client->ReleaseContext();
}

// Returns true when rendering happens on another thread; for a request that is neither a query nor
// a give-back, true also means the context was acquired and has to be given back later.
bool LendRealGfxDeviceContext(plat::GLContextRequest request)
{
    GfxDevice* current = GetGfxDeviceUnchecked();
    // Giving back does not recheck the threading mode or the calling thread, so the release still
    // happens if either changed since the context was lent.
    if (request == plat::GLContextRequest::kGiveBack)
    {
        if (current != nullptr)
            current->ReleaseContext();
        return false;
    }
    // Only a threaded client's worker renders on another thread; the render thread has the context.
    const bool elsewhere = current != nullptr && current != GetRealGfxDeviceUnchecked() && GetGfxThreadingMode() == 1 && !IsRealGfxDeviceThread();
    // A kRendersElsewhere request only asks and must not acquire. If nothing renders elsewhere,
    // there is no context to borrow and the answer is false.
    if (request == plat::GLContextRequest::kRendersElsewhere || !elsewhere)
        return elsewhere;
    current->AcquireContext();
    return true;
}

void SetGfxThreadingMode(int mode) { s_ThreadingMode.store(mode, std::memory_order_relaxed); }
int GetGfxThreadingMode() { return s_ThreadingMode.load(std::memory_order_relaxed); }

uint32_t GetGfxDeviceCreationFlags(bool threaded) { return (threaded ? kGfxClientThreaded : 0u) | kGfxClientCreateDirectly; }

// Returns null when the matching creator is not registered or the renderer is neither OpenGL nor
// Metal. The second argument is ignored.
GfxDevice* CreateRealGfxDevice(int renderer, bool)
{
    if (IsOpenGLRenderer(renderer))
        return GetGLESDeviceCreator() != nullptr ? GetGLESDeviceCreator()(kGLLevelFromRenderingAPI) : nullptr;
    if (renderer == kGfxRendererMetal)
        return GetMetalDeviceCreator() != nullptr ? GetMetalDeviceCreator()(0) : nullptr;
    return nullptr;
}

int GetRendererForRenderingAPI(int renderingAPI)
{
    switch (renderingAPI)
    {
        case 2: return kGfxRendererOpenGLES20;
        case 3: return kGfxRendererOpenGLES3x;
        case 4: return kGfxRendererMetal;
        default: return kGfxRendererNull;
    }
}

bool InitializeGfxDevice(int renderingAPI, int clientFlags)
{
    GetCallbackListRegistry().beforeGraphicsDeviceCreation.Invoke();
    // Every renderer is created directly on this thread: the threaded bit travels with the
    // create-directly bit and changes nothing.
    const bool threaded = plat::GetProcessorCount() > 1 && IsInteractiveRun();
    const int renderer = GetRendererForRenderingAPI(renderingAPI);
    // A negative clientFlags asks for computed flags, while zero or more is used as given. With 0
    // the create-directly bit is absent, so the threading mode below keeps its previous value.
    const uint32_t flags = clientFlags >= 0 ? static_cast<uint32_t>(clientFlags) : GetGfxDeviceCreationFlags(threaded);
    GfxDevice* device = GetClientGfxDeviceCreator() != nullptr ? GetClientGfxDeviceCreator()(renderer, flags) : CreateRealGfxDevice(renderer, false);
    if (flags & kGfxClientCreateDirectly)
        SetGfxThreadingMode(0);
    // Published before the caps updater and the event so that both can find the device through the
    // global getters. A null result is stored too, and only the event is skipped for it.
    SetGfxDevice(device);
    if (GetDerivedGraphicsCapsUpdater() != nullptr)
        GetDerivedGraphicsCapsUpdater()();
    TextureIdMap::Initialize();
    if (device != nullptr)
        GetCallbackListRegistry().graphicsDeviceEvents.Invoke(kGfxDeviceEventInitialize);
    return device != nullptr;
}

void ShutdownGfxDevice()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // Listeners run while the device is still current and can use it. The pointer is cleared
    // before the delete, so lookups made during destruction get null instead of a dying object.
    GetCallbackListRegistry().graphicsDeviceEvents.Invoke(kGfxDeviceEventShutdown);
    SetGfxDevice(nullptr);
    ORLEN_DELETE(device, kMemGfxDevice);
    TextureIdMap::Clear();
}

namespace
{
}

// The flags are independent bits, so one call can request several steps, which run in the order
// written here. Without a registered restorer the call does nothing.
void RestoreResourcesAfterDeviceLoss(uint32_t flags)
{
    IGfxDeviceResourceRestorer* restorer = GetIGfxDeviceResourceRestorer();
    if (restorer == nullptr)
        return;
    if (flags & kRestoreReuploadTextures)
        restorer->ReuploadAllTextures();
    if (flags & kRestoreReuploadMeshes)
        restorer->ReuploadAllMeshes();
    if (flags & kRestoreRebuildShaders)
        restorer->RebuildAllShaders();
    if (flags & kRestoreReleaseRenderTextures)
        restorer->ReleaseAllRenderTextures();
}

const char* GetTextureDimensionName(int dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    // The table is indexed by the dimension value, so its order has to follow the dimension
    // constants and kTexDimAny has to remain the index of the last name.
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "";
}
