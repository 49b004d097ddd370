#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include <map>
#include <utility>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
struct RenameKey
{
    const char* className;
    const char* fieldName;
};

struct RenameKeyLess
{
    bool operator()(const RenameKey& a, const RenameKey& b) const
    {
        const int byClass = std::strcmp(a.className, b.className);
        return byClass != 0 ? byClass < 0 : std::strcmp(a.fieldName, b.fieldName) < 0;
    }
};

using RenameRegistry = std::map<RenameKey, FormerFieldNames, RenameKeyLess,
                                StlAllocator<std::pair<const RenameKey, FormerFieldNames>, kMemSerialization>>;

StaticObjectHolder<RenameRegistry> s_Renames("FieldRenames", "Serialization", kMemSerialization,
                                             alignof(RenameRegistry), kStaticObjectCreateAtInitialization, 0);

struct EngineRename
{
    const char* className;
    const char* oldName;
    const char* newName;
};

const EngineRename kEngineRenames[] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"Light", "m_IndirectIntensity", "m_BounceIntensity"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
    {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
    {"PlayerSettings", "enableHWStatistics", "submitAnalytics"},
    {"PlayerSettings", "firstStreamedLevelWithResources", "firstStreamedSceneWithResources"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
};
} // namespace

void RegisterFieldRename(const char* className, const char* oldName, const char* newName)
{
    // Class initialisers may run before the start-up list creates the registry.
    RenameRegistry& registry = *s_Renames.Create();
    registry[RenameKey{className, newName}].insert(oldName);
}

const FormerFieldNames* FindFormerFieldNames(const char* className, const char* fieldName)
{
    const RenameRegistry* registry = s_Renames.Get();
    if (registry == nullptr || className == nullptr || fieldName == nullptr)
        return nullptr;
    const auto found = registry->find(RenameKey{className, fieldName});
    return found != registry->end() ? &found->second : nullptr;
}

void RegisterEngineFieldRenames()
{
    for (const EngineRename& rename : kEngineRenames)
        RegisterFieldRename(rename.className, rename.oldName, rename.newName);
}
