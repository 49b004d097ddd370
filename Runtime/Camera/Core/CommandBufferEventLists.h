#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class RenderingCommandBuffer;

// Where a camera's command buffers run.
enum CameraCommandBufferEvent : int
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeOpaqueImageEffects = 12,
    kCameraEventAfterOpaqueImageEffects = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
};

// Where a light's command buffers run.
enum LightCommandBufferEvent : int
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
};

// The command buffers attached to the events of one camera (23) or light (4: 0 and 1 around its
// shadow map, 2 and 3 around the screen-space collection), each list in attachment order. Each
// list holds one reference of each of its buffers; a buffer may be in several lists.
class CommandBufferEventLists
{
public:
    static constexpr int kMaxEventCount = 23;
    static constexpr int kCameraEventCount = 23;
    static constexpr int kLightEventCount = 4;

    explicit CommandBufferEventLists(int eventCount);
    // Buffers still attached are released.
    ~CommandBufferEventLists();
    CommandBufferEventLists(const CommandBufferEventLists&) = delete;
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int GetEventCount() const { return m_EventCount; }
    // Appends the buffer and takes a reference; events outside 0 … count − 1 are refused (false).
    bool AddCommandBuffer(int event, RenderingCommandBuffer* buffer);
    const dynamic_array<RenderingCommandBuffer*>& GetCommandBuffers(int event) const { return m_Lists[event]; }
    // Releases the buffers of the event; the list is emptied and its storage freed.
    void RemoveAllAtEvent(int event);
    void RemoveAll();
    // Every buffer of every event gives its temporary textures back (after the owner rendered).
    void ReleaseTemporaryTextures();

private:
    int m_EventCount;
    dynamic_array<RenderingCommandBuffer*> m_Lists[kMaxEventCount];
};
