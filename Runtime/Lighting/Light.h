#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class Texture;

// The lens-flare asset a light may carry: the instance-ID map's object, else a load through the
// persistent manager; null for 0 and for an object of another class.
Flare* ResolveFlare(int instanceID);

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

// How "_LightMatrix0" is made for the light's texture (ComputeLightMatrix).
enum LightTextureKind : int32_t
{
    kLightTextureSpot = 0,
    kLightTexturePoint = 1,
    kLightTextureDirectionalCookie = 2,
    kLightTextureNone = 3,
};

enum LightShadowType : int32_t
{
    kLightShadowsNone = 0,
    kLightShadowsHard = 1,
    kLightShadowsSoft = 2,
};

// Stored as "ShadowSettings". m_Type 0 casts no shadows; m_Resolution −1 takes the quality level's.
struct ShadowSettings
{
    int32_t m_Type = kLightShadowsNone;
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class Kind>
    void Transfer(Kind& transfer);
};

// What per-vertex and spherical-harmonics lighting read of a light; refilled lazily
// (Light::UpdateVertexLightData) when the light's dirty byte is set.
struct VertexLightRecord
{
    Vector4f position;       // (world position, 1), or (forward direction, 0) for a directional light
    Vector4f spotDirection;  // (forward, 0) for spots, (1, 0, 0, 0) otherwise
    ColorRGBAf color;
    float range = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotAngle = -1.0f;  // degrees; −1 when not a spot
    int32_t type = kLightPoint;
};
static_assert(sizeof(VertexLightRecord) == 16 * 4, "the vertex-light record is 16 words");

// A spot, directional, point or area light on a game object. While it is enabled on an active
// object it is a member of the active-light list, and keeps the values the render loops read (the
// final colour, the spot cotangent and secant, the world-to-light matrix and position, the light
// texture and keyword) current. Main thread only; light culling reads lights on the workers
// while the main thread waits.
class Light : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(Light, Behaviour, false)
public:
    static constexpr int16_t kStoredVersion = 6;
    static constexpr int kCommandBufferEventCount = 4;

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    static void InitializeClass();
    // Creates the halo manager.
    static void PostInitializeClass();
    static void CleanupClass();
    // "OnTransformChanged" refreshes the cached transform values; needs a dispatch table being built.
    static void RegisterMessageHandlers();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Derived values ---------------------------------------------------------------------------
    // Final colour, spot cotangent and secant, then the light texture and keyword, halo and flare.
    void UpdateDerivedValues();
    void UpdateLightTextureAndKeyword();
    void UpdateHalo();
    void UpdateFlare();
    void UpdateVertexLightData();
    // World-to-light matrix and world position from the transform.
    void RefreshTransformValues();
    void OnTransformChanged();

    // Light space for the light's texture kind; kind 3 (no texture) leaves `out` untouched.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    // "_LightColor0" ← final colour × multiplier; the light texture as "_LightTexture0".
    void SetColorAndLightTexture(float multiplier) const;
    // Clears the five light keyword bits and sets the light's own.
    void SetLightKeyword() const;
    // 1 / (1 + 25 d² / range²).
    float GetAttenuationForSqrDistance(float sqrDistance) const;

    int GetShadowResolution() const;
    int GetLightmappingForBake() const;
    bool IsValidToRender() const;

    // Stored settings -----------------------------------------------------------------------------
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    float GetRange() const { return m_Range; }
    void SetRange(float range) { m_Range = range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle) { m_SpotAngle = angle; }
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size) { m_CookieSize = size; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    ShadowSettings& GetShadows() { return m_Shadows; }
    int GetCookieInstanceID() const { return m_Cookie.GetInstanceID(); }
    void SetCookieInstanceID(int instanceID) { m_Cookie.SetInstanceID(instanceID); }
    Texture* GetCookie() const;
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo) { m_DrawHalo = drawHalo; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    int GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    void SetFlareInstanceID(int instanceID) { m_Flare.SetInstanceID(instanceID); }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetLightmapping() const { return m_Lightmapping; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }

    // Cached and derived values -------------------------------------------------------------------
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLight; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetSpotCotangent() const { return m_SpotCotangent; }
    float GetSpotSecant() const { return m_SpotSecant; }
    int GetLightTextureID() const { return m_LightTexture; }
    int GetLightTextureKind() const { return m_LightTextureKind; }
    int GetKeywordIndex() const { return m_KeywordIndex; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    const VertexLightRecord& GetVertexLightRecord() const { return m_VertexLight; }
    bool IsVertexLightDirty() const { return m_VertexLightDirty != 0; }
    void SetVertexLightDirty(bool dirty) { m_VertexLightDirty = dirty ? 1 : 0; }
    CommandBufferEventLists& GetCommandBuffers() { return *m_CommandBuffers; }
    // Forward direction of the transform ((0, 0, 1) without one).
    Vector3f GetForwardDirection() const;
    // Direction towards the light ((0, 0, −1) transformed).
    Vector3f GetDirectionTowardsLight() const;

    // Membership in the active-light list (the list links and their owner).
    struct ListNode
    {
        ListNode* prev = nullptr;
        ListNode* next = nullptr;
        Light* owner = nullptr;
        bool IsInList() const { return prev != nullptr; }
    };
    ListNode& GetListNode() { return m_ListNode; }
    const ListNode& GetListNode() const { return m_ListNode; }

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    bool IsActiveAndEnabled() const;
    void DeleteHalo();
    void DeleteFlare();

    ListNode m_ListNode;
    Matrix4x4f m_WorldToLight;
    Vector3f m_WorldPosition;
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    PPtr<Flare> m_Flare;
    PPtr<Texture> m_Cookie;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_SpotCotangent = 3.7320508f;
    float m_SpotSecant = 1.0352762f;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = 4;
    int32_t m_Type = kLightPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    float m_BounceIntensity = 1.0f;
    int32_t m_LightTexture = 0;
    int32_t m_LightTextureKind = kLightTextureNone;
    int32_t m_KeywordIndex = ShaderKeyword::kDirectional;
    CommandBufferEventLists* m_CommandBuffers = nullptr;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
    VertexLightRecord m_VertexLight;
    uint8_t m_VertexLightDirty = 1;
};

// "_LightTexture0", registered at start-up (InitializeClass).
int32_t GetLightTextureProperty();

// Linear-to-gamma curve of one channel (x ≤ 0 → 0; 12.92 x to 0.0031308; 1.055 x^0.41666 − 0.055
// below 1; x^0.45454547 from 1).
float LightLinearToGamma(float value);
// Gamma-to-linear curve of one channel.
float LightGammaToLinear(float value);

void RegisterClassCallbacks_Light();
