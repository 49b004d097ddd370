#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

int SubstanceInputComponentCount(int32_t internalType)
{
    if (internalType >= 0 && internalType <= 3)
        return internalType + 1;
    if (internalType == 4)
        return 1;
    if (internalType >= 8 && internalType <= 10)
        return internalType - 6;
    return 0;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Orlen::Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadStamp = system->GetLoadCounter();
}

ProceduralMaterial::~ProceduralMaterial() { ReleaseGenerationState(); }

void ProceduralMaterial::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    ReleaseGenerationState();
}

void ProceduralMaterial::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_Data.instanceID = GetInstanceID();
    RefreshTexturesAndImages();
    ResolveAlphaSources();
    SubstanceSystem* system = GetSubstanceSystem();
    if (GeneratesAtLoad(m_Data.loadingBehavior))
    {
        m_GenerationRequests = 1;
        if (system != nullptr)
            system->QueueGeneration(*this, false);
    }
    if (system != nullptr)
        system->RegisterAnimatedMaterial(*this);
}

void ProceduralMaterial::SetPackage(SubstanceArchive* package) { m_SubstancePackage = PPtr<SubstanceArchive>(package); }

void ProceduralMaterial::RefreshTexturesAndImages()
{
    if (m_Textures.empty())
    {
        m_Data.flags |= kProceduralFlagLinkFailed;
        return;
    }
    if (SubstanceArchive* package = m_SubstancePackage.Resolve())
    {
        m_Data.SetPackage(package->GetSharedData());
    }
    else
    {
        m_SubstancePackage = PPtr<SubstanceArchive>();
        if (m_Data.loadingBehavior != kProceduralLoadingBaked)
        {
            m_Data.flags |= kProceduralFlagLinkFailed;
            return;
        }
    }
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Data.inputs)
    {
        if (input.internalType != kKitInputImage)
            continue;
        if (input.value.texture.Resolve() == nullptr)
            input.value.texture = PPtr<Texture2D>();
        if (imageIndex >= m_Data.imageInputs.size())
            m_Data.imageInputs.emplace_back();
        m_Data.imageInputs[imageIndex++].textureInstanceID = input.value.texture.GetInstanceID();
    }
    m_Data.outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i].Resolve();
        if (texture == nullptr)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            m_Data.outputs[i] = ProceduralOutputRecord();
            m_Data.flags |= kProceduralFlagLinkFailed;
            break;
        }
        ProceduralOutputRecord::FromTexture(m_Data.outputs[i], texture);
        if (texture->GetOwner() == nullptr)
            texture->SetOwner(this);
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralOutputRecord& output : m_Data.outputs)
    {
        if (output.alphaSource == 0 || output.packageAlphaUID != 0)
            continue;
        for (const ProceduralOutputRecord& source : m_Data.outputs)
        {
            if (source.type == output.alphaSource)
            {
                output.packageAlphaUID = source.packageUID;
                break;
            }
        }
    }
}

void ProceduralMaterial::RequestGeneration()
{
    ++m_GenerationRequests;
    if ((m_Data.flags & kProceduralFlagRebuildTextures) != 0)
    {
        RebuildTextures();
        return;
    }
    if (IsPlaying() && m_Data.loadingBehavior == kProceduralLoadingBaked)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueGeneration(*this, false);
}

bool ProceduralMaterial::SetInputByName(const char* name, const float value[4], int32_t texture)
{
    SubstanceInput* input = m_Data.FindInput(name);
    if (input == nullptr)
        return false;
    SetInputValue(*input, value, texture);
    return true;
}

void ProceduralMaterial::SetInputValue(SubstanceInput& input, const float value[4], int32_t texture)
{
    if ((m_Data.flags & kProceduralFlagLinkFailed) != 0)
        return;
    float v[4] = {value[0], value[1], value[2], value[3]};
    const bool integer = IsIntegerInternalType(input.internalType);
    if (input.type == kSubstanceInputTypeEnumeration && !input.enumValues.empty())
    {
        const int32_t chosen = SaturatingTruncateToInt(v[0]);
        const bool listed = std::any_of(input.enumValues.begin(), input.enumValues.end(),
                                        [chosen](const SubstanceEnumItem& item) { return item.value == chosen; });
        if (!listed)
            v[0] = static_cast<float>(input.enumValues[0].value);
    }
    else
    {
        const bool clamp = (input.flags & kSubstanceInputClamp) != 0;
        for (float& component : v)
        {
            if (integer)
            {
                // Nearest integer, halves up (also below zero).
                float rounded = std::floor(component + 0.5f);
                if (clamp)
                    rounded = std::min(std::max(rounded, std::trunc(input.minimum)), std::trunc(input.maximum));
                component = rounded;
            }
            else if (clamp)
            {
                component = component < input.minimum ? input.minimum : component > input.maximum ? input.maximum : component;
            }
        }
    }

    bool flagged = false;
    if (input.type == kSubstanceInputTypeTexture)
    {
        input.value.texture = PPtr<Texture2D>(texture);
        flagged = true;
    }
    else
    {
        const int components = SubstanceInputComponentCount(input.internalType);
        bool differs = false;
        for (int c = 0; c < components; ++c)
            differs = differs || input.value.scalar[c] != v[c];
        if (differs)
        {
            std::memcpy(input.value.scalar, v, sizeof(v));
            flagged = true;
        }
    }
    if (flagged)
    {
        input.flags |= kSubstanceInputChanged;
        if (UsesOutputCache(m_Data.loadingBehavior))
            m_Data.flags |= kProceduralFlagCacheStale;
    }
    if ((m_Data.flags & kProceduralFlagFixedSizeAndSeed) != 0 && (input.name == kOutputSizeInputName || input.name == kRandomSeedInputName))
    {
        // Both were fixed at link time: the material is linked anew with the new value.
        m_Data.flags &= ~kProceduralFlagFixedSizeAndSeed;
        ReleaseGenerationState();
        if (SubstanceArchive* package = m_SubstancePackage.Resolve())
            m_Data.SetPackage(package->GetSharedData());
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueLink(*this);
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    const int32_t rate = m_AnimationUpdateRate;
    if (rate <= 0)
        return;
    if (time < m_LastAnimationTime || time > m_LastAnimationTime + static_cast<float>(rate) / 1000.0f)
    {
        m_LastAnimationTime = time;
        const float value[4] = {time, 0.0f, 0.0f, 0.0f};
        SetInputByName(kTimeInputName, value);
        RequestGeneration();
    }
}

void ProceduralMaterial::RebuildTextures()
{
    m_Data.flags &= ~kProceduralFlagRebuildTextures;
    if (IsPlaying() && m_Data.loadingBehavior == kProceduralLoadingBaked)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        if (ProceduralTexture* source = reference.Resolve())
            reference = PPtr<ProceduralTexture>(ProceduralTexture::Create(*source, *this));
    }
    for (SubstanceInput& input : m_Data.inputs)
        input.flags |= kSubstanceInputMustPush;
    RefreshTexturesAndImages();
    if (!GeneratesAtLoad(m_Data.loadingBehavior))
        m_Data.flags |= kProceduralFlagGenerationRequested;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueLink(*this);
}

ProceduralMaterial* ProceduralMaterial::Clone() const
{
    auto* copy = static_cast<ProceduralMaterial*>(CreateObjectOfClass(kClassID, 0, GetMemoryLabel(), kCreateObjectDefault));
    copy->Orlen::Material::Reset();
    copy->Orlen::Material::AwakeAfterLoad(kAwakeCreatedFromCode);
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_Data.prototypeName = m_Data.prototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_GenerateMipmaps = m_GenerateMipmaps;
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    copy->m_Data.inputs = m_Data.inputs;
    copy->m_Data.loadingBehavior = m_Data.loadingBehavior;
    copy->m_Data.flags = (m_Data.flags & ~kProceduralFlagFixedSizeAndSeed) | kProceduralFlagRebuildTextures | kProceduralFlagSharedLinkedData;
    copy->m_Data.instanceID = copy->GetInstanceID();
    copy->m_Data.SetPackage(m_Data.package);
    copy->RefreshTexturesAndImages();
    return copy;
}

void ProceduralMaterial::ReleaseGenerationState()
{
    if (m_Data.record != nullptr && m_Data.record->handle != nullptr)
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->RemoveHandleUser(m_Data.record->handle, GetInstanceID());
    }
    m_Data.SetRecord(nullptr);
    m_Data.SetPackage(nullptr);
    for (SubstanceInput& input : m_Data.inputs)
        input.flags |= kSubstanceInputMustPush;
}

void ProceduralMaterial::RestoreInputValues(const std::vector<SubstanceInput>& previous)
{
    for (size_t i = 0; i < previous.size() && i < m_Data.inputs.size(); ++i)
        m_Data.inputs[i].value = previous[i].value;
}

void ReloadProceduralMaterials(bool resetGenerated, bool regenerate)
{
    dynamic_array<int> instanceIDs(kMemSubstance);
    CollectLiveInstanceIDsOfClass(ProceduralMaterial::kClassID, instanceIDs, true);
    if (instanceIDs.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
        system->WaitForPendingWork(nullptr);
    for (int instanceID : instanceIDs)
    {
        auto* material = ObjectCast<ProceduralMaterial>(FindInstanceIDInMap(instanceID));
        if (material == nullptr)
            continue;
        bool regenerateThis = regenerate;
        if (resetGenerated)
        {
            for (PPtr<ProceduralTexture>& reference : material->GetTextures())
            {
                ProceduralTexture* texture = reference.Resolve();
                if (texture == nullptr)
                    continue;
                const int32_t state = texture->GetOutputRecord().uploadState;
                if (state == kProceduralUploadBaked || state == kProceduralUploadGenerated)
                {
                    texture->ResetGeneratedSize();
                    texture->ReleaseDeviceTexture();
                }
                else
                {
                    regenerateThis = false;
                }
            }
        }
        ProceduralMaterialData& data = material->GetData();
        data.flags |= kProceduralFlagTexturesReset;
        if (!regenerateThis)
            continue;
        if (data.loadingBehavior == kProceduralLoadingBaked)
        {
            for (PPtr<ProceduralTexture>& reference : material->GetTextures())
            {
                if (ProceduralTexture* texture = reference.Resolve())
                    texture->UploadToGfxDevice();
            }
            continue;
        }
        for (SubstanceInput& input : data.inputs)
            input.flags |= kSubstanceInputMustPush;
        material->RequestGeneration();
    }
    if (system != nullptr)
        system->WaitForPendingWork(nullptr);
}

void RegisterClassCallbacks_ProceduralMaterial()
{
    RegisterClassCallbacks(ProceduralMaterial::kClassID, &RegisterObjectClass<ProceduralMaterial>, nullptr, nullptr, nullptr);
}
