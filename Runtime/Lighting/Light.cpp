/*
 * Turns a light's settings into the values that rendering reads, and keeps its halo, flare and
 * active-list entry in step with them. Loading and transform changes lead to UpdateDerivedValues,
 * which computes the final colour and spot terms, then picks the light texture and keyword and
 * refreshes halo and flare. The drawing helpers, such as ComputeLightMatrix,
 * SetColorAndLightTexture and SetLightKeyword, only read that cached state, so it has to be
 * brought up to date first. EnterManagerLists and LeaveManagerLists bracket the time in which the
 * light takes part in rendering.
 */
#include "Runtime/Lighting/Light.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/LightShaderParams.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// -1 means not looked up yet. Class start-up fills it, and GetLightTextureProperty does so on
// demand if it is asked earlier.
int32_t gLightTextureProperty = -1;

constexpr float kLightPi = 3.14159265358979323846f;
// The flare's ray ignores these layers (the second mask word of a flare entry).
constexpr uint32_t kLightFlareIgnoreLayers = 6;

void HandleLightTransformChanged(Component* receiver, int /*messageIndex*/, MessageData* /*data*/)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

// Clamping first keeps a colour brightened by intensity from wrapping round in the byte. The added
// half rounds to nearest: 0.5 becomes 128.
uint8_t LightColorChannelToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

// The sRGB curve up to 1 and a plain 1/2.2 power from there on, so that values brighter than white
// keep rising. An input of 0.5 gives about 0.735, and negative input gives 0.
float LightLinearToGamma(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return 12.92f * value;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.41666f) - 0.055f;
    return std::pow(value, 0.45454547f);
}

// Counterpart of LightLinearToGamma, with a plain 2.2 power from 1 upwards: 2 becomes about 4.59.
// Such inputs do occur, because UpdateDerivedValues multiplies by the intensity before it
// converts.
float LightGammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

int32_t GetLightTextureProperty()
{
    if (gLightTextureProperty == -1)
        gLightTextureProperty = FastPropertyName::Init("_LightTexture0");
    return gLightTextureProperty;
}

Flare* ResolveFlare(int instanceID) { return PPtr<Flare>(instanceID).Resolve(); }

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // The list node carries a pointer back to its light, so code that walks the nodes can reach
    // the light.
    m_ListNode.owner = this;
    m_CommandBuffers = ORLEN_NEW(CommandBufferEventLists, kMemRenderer)(kCommandBufferEventCount);
}

Light::~Light()
{
    ORLEN_DELETE(m_CommandBuffers, kMemRenderer);
}

void Light::InitializeClass()
{
    // Data stored under the first name is read into the field that now has the second.
    RegisterFieldRename(kClassName, "m_IndirectIntensity", "m_BounceIntensity");
    RegisterMessageHandlers();
    FastPropertyName::Init(&gLightTextureProperty, "_LightTexture0");
}

void Light::PostInitializeClass()
{
    // The halo manager draws as a custom renderer of the camera registry, which the class
    // start-ups have made by now.
    GetHaloManager();
}

void Light::RegisterMessageHandlers()
{
    // The handler casts its receiver to Light without a check and relies on being registered under
    // this class ID.
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleLightTransformChanged, kMessageParameterNone);
}

void Light::CleanupClass()
{
    // The halo and flare managers exist only for lights; they go with the class.
    DestroyHaloManager();
    DestroyFlareManager();
}

void Light::Reset()
{
    Behaviour::Reset();
    m_Shadows = ShadowSettings();
    m_RenderMode = kLightRenderModeAuto;
    m_SpotAngle = 30.0f;
    m_Range = 10.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = 4;
    m_Intensity = 1.0f;
    // Cotangent and secant of 15 degrees, half the default angle of 30. They have to match
    // m_SpotAngle until UpdateDerivedValues computes them again.
    m_SpotCotangent = 3.7320508f;
    m_SpotSecant = 1.0352762f;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_DrawHalo = false;
    m_Type = kLightPoint;
    m_CullingMask = 0xFFFFFFFFu;
    m_BounceIntensity = 1.0f;
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Resolve();
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (Texture* cookie = GetCookie())
    {
        const bool isCube = cookie->GetClassIDVirtual() == kClassCubemap;
        // A point light takes only a cubemap and the other types take anything but one. A
        // mismatch, such as a 2D cookie left over from a change of type to point, drops the
        // cookie.
        if ((m_Type == kLightPoint) != isCube)
            m_Cookie.SetInstanceID(0);
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie.SetInstanceID(0);
        }
    }
    m_Type = std::clamp<int32_t>(m_Type, kLightSpot, kLightArea);
    // Only one of the three baking modes (bits 0–2) is meaningful.
    if (m_Lightmapping != 1 && m_Lightmapping != 2 && m_Lightmapping != 4)
        m_Lightmapping = 4;
    m_Range = std::max(m_Range, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, so neither the sine nor the cosine that
    // UpdateDerivedValues divides by reaches zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // Values that index tables in the render loops: out of range they would read past them.
    if (m_RenderMode < kLightRenderModeAuto || m_RenderMode > kLightRenderModeNotImportant)
        m_RenderMode = kLightRenderModeAuto;
    if (m_Shadows.m_Type < kLightShadowsNone || m_Shadows.m_Type > kLightShadowsSoft)
        m_Shadows.m_Type = kLightShadowsNone;
}

// False for a light without a game object. UpdateHalo and UpdateFlare count on this when they use
// GetGameObject() without a null test.
bool Light::IsActiveAndEnabled() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

void Light::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 1) == 0 && IsActiveAndEnabled())
        RefreshTransformValues();
    // Done whatever the mode and even for an inactive light, because the halo and flare updates
    // inside UpdateDerivedValues also remove entries that no longer apply.
    m_VertexLightDirty = 1;
    UpdateDerivedValues();
}

void Light::CleanupBeforeDestroy()
{
    // Only empties the lists. The object that holds them lives until the destructor.
    m_CommandBuffers->RemoveAll();
    Behaviour::CleanupBeforeDestroy();
}

void Light::RefreshTransformValues()
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return;
    // The matrix leaves out the object's scale, so range and cookie size act in world units
    // however the object is scaled. Without a transform the previous values stay.
    m_WorldToLight = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

Vector3f Light::GetForwardDirection() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
}

// The opposite of GetForwardDirection, with the same kind of fallback along the z axis when there
// is no transform.
Vector3f Light::GetDirectionTowardsLight() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f)) : Vector3f(0.0f, 0.0f, -1.0f);
}

void Light::OnTransformChanged()
{
    // Outside the manager lists the cached transform is allowed to go stale, and EnterManagerLists
    // reads it again. The vertex light is marked dirty in both cases.
    if (IsAddedToManager())
    {
        RefreshTransformValues();
        UpdateDerivedValues();
    }
    m_VertexLightDirty = 1;
}

void Light::UpdateDerivedValues()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Intensity is applied before the conversion, so in linear colour space it acts on the gamma
    // value: channel 0.5 at intensity 2 gives 1.0, where converting first would give about 0.43.
    // Alpha is not converted.
    float r = m_Intensity * m_Color.r;
    float g = m_Intensity * m_Color.g;
    float b = m_Intensity * m_Color.b;
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        r = LightGammaToLinear(r);
        g = LightGammaToLinear(g);
        b = LightGammaToLinear(b);
    }
    m_FinalColor = ColorRGBAf(r, g, b, m_Intensity * m_Color.a);
    // Half the spot angle in radians: 60 degrees gives 0.5236, a cotangent of 1.732 and a secant
    // of 1.155.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * kLightPi;
    const float s = std::sin(halfAngle);
    const float c = std::cos(halfAngle);
    m_SpotCotangent = c / s;
    m_SpotSecant = 1.0f / c;
    UpdateLightTextureAndKeyword();
    // Halo and flare work from m_Color and m_Intensity, not from the converted m_FinalColor.
    UpdateHalo();
    UpdateFlare();
}

void Light::UpdateLightTextureAndKeyword()
{
    const Texture* cookie = GetCookie();
    switch (m_Type)
    {
    case kLightPoint:
        if (cookie != nullptr)
        {
            m_LightTexture = cookie->GetInstanceID();
            m_KeywordIndex = ShaderKeyword::kPointCookie;
        }
        else
        {
            // Without a cookie the distance falloff texture takes the slot. Both cases share the
            // point texture kind, so ComputeLightMatrix treats them alike, and only the keyword
            // tells them apart.
            const Texture2D* attenuation = GetAttenuationTexture();
            m_LightTexture = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
            m_KeywordIndex = ShaderKeyword::kPoint;
        }
        m_LightTextureKind = kLightTexturePoint;
        break;
    case kLightDirectional:
        if (cookie != nullptr)
        {
            m_LightTexture = cookie->GetInstanceID();
            m_LightTextureKind = kLightTextureDirectionalCookie;
            m_KeywordIndex = ShaderKeyword::kDirectionalCookie;
        }
        else
        {
            m_LightTexture = 0;
            m_LightTextureKind = kLightTextureNone;
            m_KeywordIndex = ShaderKeyword::kDirectional;
        }
        break;
    case kLightSpot:
        // A spot light uses one keyword with or without its own cookie, since the scene's default
        // spot cookie fills in. That default is fetched only for an active light; an inactive one
        // gets 0.
        if (cookie != nullptr)
            m_LightTexture = cookie->GetInstanceID();
        else if (IsActiveAndEnabled())
            m_LightTexture = GetLightingSceneInputs().GetLightInputs().spotCookieTextureID;
        else
            m_LightTexture = 0;
        m_LightTextureKind = kLightTextureSpot;
        m_KeywordIndex = ShaderKeyword::kSpot;
        break;
    default:
        break;
    }
}

void Light::UpdateHalo()
{
    if (m_DrawHalo && IsActiveAndEnabled())
    {
        const float strength = GetLightingSceneInputs().GetLightInputs().haloStrength;
        HaloManager& halos = GetHaloManager();
        // Handle 0 means no record yet. The record is added on first need and then updated in
        // place until DeleteHalo gives it up.
        if (m_HaloHandle == 0)
            m_HaloHandle = halos.AddHalo();
        if (m_HaloHandle == 0)
            return;
        // The strength is converted to gamma for the colour but used as it is for the size.
        // Strength 0.5 with range 10 gives a size of 5 and a colour scale of about 0.735 times the
        // intensity.
        const float scale = m_Intensity * LightLinearToGamma(strength);
        const ColorRGBA32 color(LightColorChannelToByte(m_Color.r * scale), LightColorChannelToByte(m_Color.g * scale),
                                LightColorChannelToByte(m_Color.b * scale), LightColorChannelToByte(m_Color.a * scale));
        const GameObject& gameObject = GetGameObject();
        const Transform* transform = gameObject.GetTransformComponent();
        const Vector3f position = transform != nullptr ? transform->GetPosition() : m_WorldPosition;
        // The layer becomes a single bit, which MakeHaloVertices tests against the camera's
        // culling mask. Masking with 31 keeps the shift within 32 bits.
        halos.UpdateHalo(m_HaloHandle, color, 1u << (gameObject.GetLayer() & 31), this, position, strength * m_Range);
    }
    else
        DeleteHalo();
}

void Light::DeleteHalo()
{
    if (m_HaloHandle == 0)
        return;
    // Uses the getter that does not create, so a light deleted after CleanupClass does not bring
    // the manager back. Zeroing the handle makes repeated calls harmless and lets UpdateHalo add a
    // new record later.
    if (HaloManager* halos = GetHaloManagerPointer())
        halos->DeleteHalo(m_HaloHandle);
    m_HaloHandle = 0;
}

void Light::UpdateFlare()
{
    if (ResolveFlare(m_Flare.GetInstanceID()) != nullptr && IsActiveAndEnabled())
    {
        const bool directional = m_Type == kLightDirectional;
        Vector3f position = m_WorldPosition;
        // A directional light has no place in the scene, so its direction is passed in the
        // position argument and the directional flag tells the flare manager which it is.
        if (directional)
            position = GetForwardDirection();
        else if (const Transform* transform = GetGameObject().GetTransformComponent())
            position = transform->GetPosition();
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const LightSceneInputs inputs = GetLightingSceneInputs().GetLightInputs();
        const ColorRGBAf color(m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity,
                               m_Color.a * m_Intensity);
        flares.UpdateFlare(m_FlareHandle, m_Flare.GetInstanceID(), position, directional, color,
                           1u << (GetGameObject().GetLayer() & 31), kLightFlareIgnoreLayers, inputs.flareStrength,
                           inputs.flareFadeSpeed);
    }
    else
        DeleteFlare();
}

void Light::DeleteFlare()
{
    // Here -1 is the empty handle, unlike the halo's 0.
    if (m_FlareHandle == -1)
        return;
    if (FlareManager* flares = GetFlareManagerPointer())
        flares->DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::UpdateVertexLightData()
{
    switch (m_Type)
    {
    case kLightSpot:
        m_VertexLight.position = Vector4f(m_WorldPosition, 1.0f);
        m_VertexLight.spotDirection = Vector4f(GetForwardDirection(), 0.0f);
        m_VertexLight.spotAngle = m_SpotAngle;
        // The same falloff as GetAttenuationForSqrDistance: range 10 gives 0.25.
        m_VertexLight.quadraticAttenuation = 25.0f / (m_Range * m_Range);
        break;
    case kLightDirectional:
        // w = 0 marks a direction, where the other types store a point with w = 1. The spot angle
        // of -1 marks a light without a cone.
        m_VertexLight.position = Vector4f(GetForwardDirection(), 0.0f);
        m_VertexLight.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        m_VertexLight.quadraticAttenuation = 0.0f;
        m_VertexLight.spotAngle = -1.0f;
        break;
    case kLightPoint:
        m_VertexLight.position = Vector4f(m_WorldPosition, 1.0f);
        m_VertexLight.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        m_VertexLight.quadraticAttenuation = 25.0f / (m_Range * m_Range);
        m_VertexLight.spotAngle = -1.0f;
        break;
    case kLightArea:
        break;
    default:
        ErrorStringObject("Unsupported light type", GetInstanceID());
        break;
    }
    // Written for every type, area lights included. m_FinalColor has to be current by now, so
    // UpdateDerivedValues comes first.
    m_VertexLight.color = m_FinalColor;
    m_VertexLight.range = m_Range;
    m_VertexLight.type = m_Type;
}

// Builds the matrix from world space to light texture space; the factors apply from right to left.
// With no light texture the output is left untouched, so the caller's matrix keeps its content.
void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    switch (m_LightTextureKind)
    {
    case kLightTextureDirectionalCookie:
    {
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scale;
        // Maps a square of side m_CookieSize around the light's axis to 0..1. With size 10, x = -5
        // lands on 0, x = 0 on 0.5 and x = 5 on 1. Depth is flattened to 0.
        scale.SetScale(Vector3f(1.0f / m_CookieSize, 1.0f / m_CookieSize, 0.0f));
        out = translate * scale * worldToLight;
        break;
    }
    case kLightTexturePoint:
    {
        Matrix4x4f scale;
        // A point at exactly the light's range ends up at length 1.
        scale.SetScale(Vector3f(1.0f / m_Range, 1.0f / m_Range, 1.0f / m_Range));
        out = scale * worldToLight;
        break;
    }
    case kLightTextureSpot:
    {
        Matrix4x4f projection;
        // Makes w equal to 2 * z * tan(half angle), so x / w is 0.5 at the edge of the cone. At 60
        // degrees and range 10, the edge point x = 5.77, z = 10 scales to 0.577 and 1, w is 1.155,
        // and the quotient is 0.5.
        projection.Get(3, 2) = 2.0f / m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1.0f / m_Range, 1.0f / m_Range, 1.0f / m_Range));
        out = projection * scale * worldToLight;
        break;
    }
    default:
        break;
    }
}

void Light::SetColorAndLightTexture(float multiplier) const
{
    GfxDevice& device = GetGfxDevice();
    const ColorRGBAf& c = m_FinalColor;
    device.GetBuiltinParamValues().GetVector(kShaderVecLightColor0) =
        Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier);
    Pipeform::PropertySheet* globals = Pipeform::GetGlobalShaderState().properties;
    if (globals == nullptr)
        return;
    // When the ID no longer resolves to a texture, the global property keeps what an earlier light
    // set.
    if (const Texture* texture = ObjectCast<Texture>(ResolveInstanceIDToObject(m_LightTexture)))
    {
        const TextureInfo info = texture->GetTextureInfo();
        globals->SetTexture(GetLightTextureProperty(), &info);
    }
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    // Clears the whole run of light keywords so that just this light's one is on afterwards. This
    // relies on kSpot and kPointCookie being the ends of the run; a new light keyword has to lie
    // between them.
    for (int bit = ShaderKeyword::kSpot; bit <= ShaderKeyword::kPointCookie; ++bit)
        keywords.Disable(bit);
    keywords.Enable(m_KeywordIndex);
}

float Light::GetAttenuationForSqrDistance(float sqrDistance) const
{
    // 1 at the light and 1/26, about 0.04, at the full range. It does not reach zero there, so a
    // caller that needs a hard edge has to cut it off itself.
    return 1.0f / (1.0f + 25.0f * sqrDistance / (m_Range * m_Range));
}

int Light::GetShadowResolution() const
{
    // -1 defers to the current quality level, and 0 is returned when there are no quality
    // settings.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    if (QualitySettings* quality = GetQualitySettingsPointer())
        return quality->GetCurrent().shadowResolution;
    return 0;
}

int Light::GetLightmappingForBake() const
{
    // Area lights report mode 2 whatever is stored.
    return m_Type == kLightArea ? 2 : m_Lightmapping;
}

bool Light::IsValidToRender() const
{
    switch (m_Type)
    {
    // CheckConsistency lets a range of 0 through, and ComputeLightMatrix divides by the range, so
    // point and spot lights with next to none are turned away here.
    case kLightPoint: return !(m_Range < 1e-8f);
    case kLightSpot: return !(m_Range < 0.001f || m_SpotAngle < 0.001f);
    default: return true;
    }
}

void Light::EnterManagerLists()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Comes first because OnTransformChanged skips the cached transform while the light is outside
    // the lists. Otherwise the light would be added with an old position.
    RefreshTransformValues();
    if (ActiveLightList* list = GetActiveLightList())
        list->AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::LeaveManagerLists()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (ActiveLightList* list = GetActiveLightList())
        list->RemoveLight(*this);
    else if (m_ListNode.IsInList())
    {
        // With the list itself gone, the node is unlinked through its neighbours, both of which
        // have to be non-null while it is linked.
        m_ListNode.prev->next = m_ListNode.next;
        m_ListNode.next->prev = m_ListNode.prev;
        m_ListNode.prev = m_ListNode.next = nullptr;
    }
    DeleteHalo();
    DeleteFlare();
}

void RegisterClassCallbacks_Light()
{
    RegisterClassCallbacks(Light::kClassID, &RegisterObjectClass<Light>, &Light::InitializeClass, &Light::PostInitializeClass, &Light::CleanupClass);
}
