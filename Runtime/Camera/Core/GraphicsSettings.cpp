/*
 * Stores the project's graphics settings and turns a configured built-in shader into a usable
 * material. The settings object sits in a manager slot and is fetched from there on each request.
 * The camera registry lives as long as this class is initialised, because the class start-up and
 * clean-up callbacks create and destroy it.
 */
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
// Built-in materials are hidden and never saved.
constexpr uint32_t kBuiltinMaterialHideFlags = 61;
} // namespace

// Describes how one built-in shader entry is stored. The mode is transferred before the shader
// although the struct declares them the other way round, so the stored order is not the memory
// order and the entry is not marked raw copyable. It is marked as possibly holding a PPtr because
// m_Shader is one.
template<>
struct SerializeTraits<BuiltinShaderSettings>
{
    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class Kind>
    static void Transfer(BuiltinShaderSettings& data, Kind& transfer)
    {
        transfer.Transfer(data.m_Mode, "m_Mode");
        transfer.Transfer(data.m_Shader, "m_Shader");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 16;
};

template<class Kind>
void GraphicsSettings::Transfer(Kind& transfer)
{
    // The base class's fields go first, and the version is set ahead of this class's own fields.
    // The order of the calls is the order in which the fields are transferred.
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    TRANSFER(m_Deferred);
    TRANSFER(m_DeferredReflections);
    TRANSFER(m_LegacyDeferred);
    TRANSFER(m_AlwaysIncludedShaders);
    TRANSFER(m_PreloadedShaders);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(GraphicsSettings)

void GraphicsSettings::ResetFromContext()
{
    // 1 is also the mode a new BuiltinShaderSettings starts with. The shader references and both
    // lists keep their contents.
    m_Deferred.m_Mode = 1;
    m_DeferredReflections.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
}

void GraphicsSettings::Reset()
{
    GlobalGameManager::Reset();
    ResetFromContext();
}

void GraphicsSettings::InitializeClass()
{
    // Code that can run outside this class's lifetime has to allow for a missing registry, as
    // DrawMeshWithMatrix does with its null test.
    CreateCameraRegistry();
}

void GraphicsSettings::CleanupClass()
{
    DestroyCameraRegistry();
}

GraphicsSettings* GetGraphicsSettings()
{
    return ObjectCast<GraphicsSettings>(GetManagerFromSlot(kGraphicsSettingsSlot));
}

// The slot is both input and output: it must be null or a valid material on entry, since a
// non-null slot is dereferenced. An unresolved shader returns silently, while too few passes
// report an error; both leave an earlier material in place.
void GetBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Orlen::Material*& slot, int minimumPassCount)
{
    ORLEN_ASSERT_MAIN_THREAD();
    Shader* shader = settings.m_Shader.Resolve();
    if (shader == nullptr)
        return;
    const Pipeform::ParsedShader* parsed = shader->GetParsedShader();
    const int subShader = shader->GetActiveSubShaderIndex();
    // The index is checked before it is used below, where the || stops at a missing sub-shader.
    // With a minimum of 2, a sub-shader of one pass is reported and refused.
    const bool hasSubShader = parsed != nullptr && subShader >= 0 && subShader < int(parsed->subShaders.size());
    if (!hasSubShader || int(parsed->subShaders[subShader]->passes.size()) < minimumPassCount)
    {
        ErrorStringObject(Format("This custom render path shader needs to have at least %i passes.", minimumPassCount),
                          shader->GetInstanceID());
        return;
    }
    if (slot == nullptr)
        slot = Orlen::Material::CreateMaterial(shader, kBuiltinMaterialHideFlags);
    else if (slot->GetShader() != shader)
        slot->SetShader(shader);
}

void WarmUpPreloadedShaders(GraphicsSettings& settings)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (const PPtr<ShaderVariantCollection>& collection : settings.m_PreloadedShaders)
    {
        // The collection class does not exist in this program: nothing resolves to warm up.
        (void)ResolveInstanceIDToObject(collection.GetInstanceID());
    }
}

void RegisterClassCallbacks_GraphicsSettings()
{
    RegisterClassCallbacks(GraphicsSettings::kClassID, &RegisterObjectClass<GraphicsSettings>, &GraphicsSettings::InitializeClass,
                           nullptr, &GraphicsSettings::CleanupClass);
}
