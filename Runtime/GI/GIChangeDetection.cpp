/*
 * Reduces materials, ambient light and lights to hashes and sends the kit only what those hashes
 * show as changed. UpdateEnvironment compares one hash with m_EnvironmentHash and, on a
 * difference, captures the environment anew and marks everything for update. UpdateLights uses
 * each light's hash as its GUID in the kit, so an edited light leaves under its old key and comes
 * back under a new one. While m_UpdateManager is null both return without touching the stored
 * state, so a later call still sees the difference.
 */
#include "Runtime/GI/GIChangeDetection.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/GIInputs.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
int32_t LinearColourSpaceFlag()
{
    return GetActiveColorSpace() == kLinearColorSpace ? 1 : 0;
}

// One saved property: its name's text, then its value.
template<class Value>
Hash128 PropertyHash(int32_t nameID, const Value& value)
{
    // The name's text goes in rather than its ID, so the result does not depend on how IDs are
    // numbered. An ID without a name contributes its value alone.
    Hash128 hash;
    const char* name = FastPropertyName::GetName(nameID);
    if (name != nullptr)
        hash.Append(name, std::strlen(name));
    hash.AppendValue(value);
    return hash;
}

// A texture entry as two 8-byte pieces (texture and horizontal scale, vertical scale and
// horizontal offset), then the vertical offset.
Hash128 TexturePropertyHash(int32_t nameID, const OrlenTexEnv& entry)
{
    Hash128 hash;
    if (const char* name = FastPropertyName::GetName(nameID))
        hash.Append(name, std::strlen(name));
    const int32_t texture = entry.m_Texture.GetInstanceID();
    uint8_t first[8], second[8];
    // The byte arrays fix the layout of each piece. Because the hash chains piece after piece,
    // grouping the same bytes differently could change the hash of every material with textures.
    std::memcpy(first, &texture, 4);
    std::memcpy(first + 4, &entry.m_Scale.x, 4);
    std::memcpy(second, &entry.m_Scale.y, 4);
    std::memcpy(second + 4, &entry.m_Offset.x, 4);
    hash.Append(first, sizeof(first));
    hash.Append(second, sizeof(second));
    hash.AppendValue(entry.m_Offset.y);
    return hash;
}
} // namespace

// Adding 0.5 before the cast rounds a positive value to the nearest thousandth: 1.2344 becomes
// 1234.9 and then 1234, while 1.2346 becomes 1235.1 and then 1235. Changes too small to move that
// integer leave the hash alone. The scaled value has to fit in 32 bits, which puts the limit near
// 2.1 million.
int32_t QuantiseGIValue(float value)
{
    return int32_t(value * 1000.0f + 0.5f);
}

Hash128 HashQuantisedMatrix(const Matrix4x4f& matrix)
{
    int32_t values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = QuantiseGIValue(matrix.m_Data[i]);
    Hash128 hash;
    hash.Append(values, sizeof(values));
    return hash;
}

Hash128 HashQuantisedVector3(const Vector3f& vector)
{
    const int32_t values[3] = {QuantiseGIValue(vector.x), QuantiseGIValue(vector.y), QuantiseGIValue(vector.z)};
    Hash128 hash;
    hash.Append(values, sizeof(values));
    return hash;
}

Hash128 ComputeMaterialHash(const Orlen::Material* material)
{
    if (material == nullptr)
        return Hash128();
    const OrlenPropertySheet& saved = const_cast<Orlen::Material*>(material)->GetSavedProperties();
    std::vector<Hash128> properties;
    for (const auto& [name, entry] : saved.m_TexEnvs)
        properties.push_back(TexturePropertyHash(name, entry));
    for (const auto& [name, value] : saved.m_Floats)
        properties.push_back(PropertyHash(name, value));
    for (const auto& [name, value] : saved.m_Colors)
        properties.push_back(PropertyHash(name, value));
    // Sorting the per-property hashes is what makes storage order irrelevant. Without it, the same
    // two floats stored the other way round would look like a change and cause a new environment
    // capture.
    std::sort(properties.begin(), properties.end());
    Hash128 hash;
    hash.Append(properties.data(), properties.size() * sizeof(Hash128));
    hash.AppendValue(material->m_LightmapFlags);
    const LabelledString& keywords = material->GetShaderKeywords();
    hash.Append(keywords.data(), keywords.size());
    return hash;
}

Hash128 ComputeSkyboxHash(const Orlen::Material* skybox)
{
    // With no render settings or no sun, the direction is that of a sun facing +z, so adding such
    // a sun leaves the hash as it was.
    Vector3f sunDirection(0.0f, 0.0f, -1.0f);
    if (const RenderSettings* settings = GetRenderSettings())
        if (const Light* sun = settings->GetSun())
            sunDirection = -sun->GetForwardDirection();
    Hash128 hash = ComputeMaterialHash(skybox);
    const Hash128 sun = HashQuantisedVector3(sunDirection);
    hash.Append(sun.u64, sizeof(sun.u64));
    return hash;
}

Hash128 ComputeEnvironmentHash()
{
    const GISettings& gi = GetCurrentGISettingsOrDefaults();
    // Either condition is enough: mode 0 with realtime lightmaps on, or baked lightmaps off
    // whatever the mode. Baked and realtime both on with mode 1 gives the zero hash.
    const bool applies = (gi.m_EnvironmentLightingMode == 0 && gi.m_EnableRealtimeLightmaps) || !gi.m_EnableBakedLightmaps;
    const RenderSettings* settings = GetRenderSettings();
    if (!applies || settings == nullptr || settings->m_AmbientIntensity <= 0.0f)
        return Hash128();
    const float intensity = settings->m_AmbientIntensity;
    // A skybox mode whose material does not resolve falls through to the single sky colour at the
    // end.
    if (settings->m_AmbientMode == kAmbientModeSkybox)
        if (const Orlen::Material* skybox = settings->m_SkyboxMaterial.Resolve())
        {
            Hash128 hash = ComputeSkyboxHash(skybox);
            hash.AppendValue(LinearColourSpaceFlag());
            hash.AppendValue(intensity);
            return hash;
        }
    if (settings->m_AmbientMode == kAmbientModeTrilight)
    {
        // Intensity is multiplied into the colours, so 0.5 at intensity 2 hashes like 1.0 at
        // intensity 1 and causes no update. The skybox case has no colour to scale and appends the
        // intensity by itself.
        Hash128 hash;
        hash.AppendValue(settings->m_AmbientSkyColor * intensity);
        hash.AppendValue(settings->m_AmbientEquatorColor * intensity);
        hash.AppendValue(settings->m_AmbientGroundColor * intensity);
        hash.AppendValue(LinearColourSpaceFlag());
        return hash;
    }
    const ColorRGBAf sky = settings->m_AmbientSkyColor * intensity;
    // Black lights nothing, so it counts as no environment at all.
    if (sky.r == 0.0f && sky.g == 0.0f && sky.b == 0.0f)
        return Hash128();
    Hash128 hash;
    hash.AppendValue(sky);
    return hash;
}

// The result serves as the light's key, so whatever is hashed here decides which edits reach the
// kit. Only the matrix is quantised; range, angle, colour and the intensities count exactly. The
// instance ID is left out, so two lights equal in all these values get the same key.
Hash128 ComputeLightHash(const Light& light)
{
    Hash128 hash;
    const int32_t type = light.GetType();
    hash.AppendValue(type);
    Matrix4x4f worldToLight = light.GetWorldToLightMatrix();
    if (type == kLightDirectional)
    {
        // Clearing the translation column keeps the hash of a directional light when it is only
        // moved; turning it still changes the matrix.
        worldToLight.Get(0, 3) = 0.0f;
        worldToLight.Get(1, 3) = 0.0f;
        worldToLight.Get(2, 3) = 0.0f;
        worldToLight.Get(3, 3) = 1.0f;
    }
    const Hash128 matrix = HashQuantisedMatrix(worldToLight);
    hash.Append(matrix.u64, sizeof(matrix.u64));
    hash.AppendValue(light.GetRange());
    hash.AppendValue(light.GetSpotAngle());
    hash.AppendValue(light.GetColor());
    hash.AppendValue(light.GetIntensity());
    hash.AppendValue(light.GetBounceIntensity());
    hash.AppendValue(light.GetShadows().m_Type);
    // These 16 constant bytes go into each key. Dropping them would give every light a new key
    // without any light having changed.
    const int32_t zero4 = 0;
    const int64_t zero8 = 0;
    hash.AppendValue(zero4);
    hash.AppendValue(zero4);
    hash.AppendValue(zero8);
    return hash;
}

std::vector<Light*> CollectRealtimeGILights(int32_t mask)
{
    std::vector<Light*> lights;
    const ActiveLightList* list = GetActiveLightList();
    if (list == nullptr)
        return lights;
    for (Light& light : *list)
    {
        const GameObject* gameObject = light.GetGameObjectPtr();
        const int32_t lightmapping = light.GetLightmappingForBake();
        // The last test asks that the light have no bit outside the mask: mask 4 takes the values
        // 4 and 0 but not 6, and mask 0 takes only 0.
        if (!light.IsPersistent() && light.GetEnabled() && gameObject != nullptr && gameObject->IsActive() && (lightmapping & mask) == lightmapping)
            lights.push_back(&light);
    }
    return lights;
}

int32_t EnlightenRuntimeManager::GetLightMask()
{
    // With baked lightmaps off the realtime GI takes lights with any of the three low bits; with
    // them on, only bit 4 remains, and only while realtime lightmaps are enabled.
    const GISettings& gi = GetCurrentGISettingsOrDefaults();
    if (!gi.m_EnableBakedLightmaps)
        return 7;
    return gi.m_EnableRealtimeLightmaps ? 4 : 0;
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    const Hash128 hash = ComputeEnvironmentHash();
    if (hash == m_EnvironmentHash || m_UpdateManager == nullptr)
        return;
    const Geo::GeoGuid environment = ToGeoGuid(GetEnvironmentId());
    if (hash.IsValid())
    {
        const int32_t size = m_EnvironmentResolution * m_EnvironmentResolution * 96;
        // The buffer is kept until the resolution changes; resolution 8 needs 64 * 96 = 6144
        // bytes. The size is zeroed before the allocation and set only on success, so a failed
        // allocation fails the size test below and the environment is just marked for update.
        if (size != m_EnvironmentBufferSize)
        {
            ORLEN_FREE(kMemGI, m_EnvironmentBuffer);
            m_EnvironmentBufferSize = 0;
            m_EnvironmentBuffer = static_cast<float*>(ORLEN_MALLOC_ALIGNED(kMemGI, size_t(size), 16));
            if (m_EnvironmentBuffer != nullptr)
                m_EnvironmentBufferSize = size;
        }
        if (m_EnvironmentBufferSize == size && CaptureEnvironment(m_EnvironmentResolution, m_EnvironmentBuffer))
            m_UpdateManager->EnqueueUpdateEnvironment(environment, m_EnvironmentResolution, m_EnvironmentBuffer);
        else
            m_UpdateManager->EnqueueMarkEnvironmentForUpdate(environment);
    }
    else
        m_UpdateManager->EnqueueMarkEnvironmentForUpdate(environment);
    MarkEverythingForUpdate();
    m_EnvironmentHash = hash;
}

void EnlightenRuntimeManager::UpdateLights()
{
    if (m_UpdateManager == nullptr)
        return;
    SortedGuidMap<int64_t> wanted(kMemTempAlloc);
    for (Light* light : CollectRealtimeGILights(GetLightMask()))
        wanted.Append(SortedGuidMapEntry<int64_t>{ComputeLightHash(*light), light->GetInstanceID()});
    SortedGuidDifference<SortedGuidMapEntry<int64_t>, SortedGuidMapEntry<int64_t>> difference(kMemTempAlloc);
    // Keys found on both sides are unchanged lights and cost nothing. Raising a light's intensity
    // from 1 to 2 puts its old key in removed and its new key in added.
    if (SortedGuidDifferenceOf(m_Lights, wanted, difference) == 0)
        return;
    for (const SortedGuidMapEntry<int64_t>& removed : difference.removed)
    {
        m_UpdateManager->EnqueueRemoveLight(ToGeoGuid(removed.key));
        m_Lights.Remove(removed.key);
    }
    for (const SortedGuidMapEntry<int64_t>& added : difference.added)
    {
        m_Lights.Append(added);
        // The map holds instance IDs, so the object is looked up again, and the class check guards
        // the cast. An entry that cannot be converted still stays in m_Lights and is not tried
        // again until its hash changes.
        Object* object = FindInstanceIDInMap(int32_t(added.value));
        const Light* light = object != nullptr && object->GetClassID() == Light::kClassID ? static_cast<const Light*>(object) : nullptr;
        Enlighten::InputLight record;
        record.type = -1;
        if (light != nullptr && ConvertLightToInputLight(*light, record, GetLightFalloffTable()))
            m_UpdateManager->EnqueueUpdateLight(ToGeoGuid(added.key), record);
    }
}

// Builds the table on the first call and returns the same manager-owned array afterwards; callers
// must not free it.
const float* EnlightenRuntimeManager::GetLightFalloffTable()
{
    if (m_LightFalloffTable != nullptr)
        return m_LightFalloffTable.get();
    static constexpr float kSampleDistances[13] = {0.68138516f, 0.5345225f,  0.44320264f, 0.37796447f, 0.32732683f, 0.2857143f,  0.25f,
                                                   0.2182179f,  0.18898223f, 0.1611646f,  0.13363062f, 0.10482848f, 0.071428575f};
    float table[Enlighten::kLightFalloffTableSize];
    Enlighten::FillDefaultLightFalloffTable(table);
    table[0] = 0.0f;
    table[1] = 0.0f;
    // Entries 2 to 14 pair with the 13 distances, so the table needs at least 15 entries; those
    // after 14 keep the default fill. The distances shrink as the index grows, so the values rise,
    // from about 0.079 at entry 2 to about 0.887 at entry 14.
    for (int i = 2; i <= 14; ++i)
    {
        const float t = kSampleDistances[i - 2] * kSampleDistances[i - 2];
        const float inverseSquare = 1.0f / (1.0f + 25.0f * t);
        // Here t is the squared distance: 0.25 gives t = 0.0625 and 1 / 2.5625, about 0.39. From t
        // = 0.64 the formula fades linearly to reach 0 at t = 1, so t = 0.82 keeps half.
        table[i] = t < 0.64f ? inverseSquare : t <= 1.0f ? inverseSquare * (1.0f - (t - 0.64f) / 0.36f) : 0.0f;
    }
    m_LightFalloffTable = std::make_unique<float[]>(Enlighten::kLightFalloffTableSize);
    std::copy(table, table + Enlighten::kLightFalloffTableSize, m_LightFalloffTable.get());
    return m_LightFalloffTable.get();
}
