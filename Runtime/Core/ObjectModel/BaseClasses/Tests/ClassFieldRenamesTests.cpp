#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

// Every former field name of the engine is registered by the initialiser of the class that owns
// it, stand-ins included: a start that runs the class initialisers reads old stored fields.
TEST(ClassFieldRenames, EachClassInitialiserRegistersItsFormerFieldNames)
{
    struct Row
    {
        int classID; // whose initialiser registers the rename
        const char* typeName;
        const char* oldName;
        const char* newName;
    };
    const Row rows[] = {
        {kClassCamera, "Camera", "is ortho graphic", "orthographic"},
        {kClassLight, "Light", "m_IndirectIntensity", "m_BounceIntensity"},
        {kClassRenderSettings, "RenderSettings", "m_Ambient", "m_AmbientLight"},
        {kClassRenderSettings, "RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
        {kClassMeshFilter, "MeshFilter", "m_LodMesh", "m_Mesh"},
        {kClassRectTransform, "RectTransform", "m_Position", "m_AnchoredPosition"},
        {kClassPlayerSettings, "PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
        {kClassPlayerSettings, "PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
        {kClassPlayerSettings, "PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
        {kClassPlayerSettings, "PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
        {kClassPlayerSettings, "PlayerSettings", "enableHWStatistics", "submitAnalytics"},
        {kClassPlayerSettings, "PlayerSettings", "firstStreamedLevelWithResources", "firstStreamedSceneWithResources"},
        {kClassMonoBehaviour, "GUISkin", "customStyles", "m_CustomStyles"},
        {kClassMonoBehaviour, "MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
        {kClassPhysicsManager, "PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
        {kClassPhysics2DSettings, "Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
        {kClassAnimator, "AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
        {kClassAnimator, "AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
        {kClassAnimator, "ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
        {kClassAnimator, "ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
        {kClassAnimator, "StateConstant", "m_ID", "m_PathID"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.typeName) + "." + row.oldName);
        const ClassCallback init = GetClassCallbacks(row.classID).init;
        ASSERT_NE(init, nullptr) << "class " << row.classID << " has no initialiser";
        init();
        const FormerFieldNames* formerNames = FindFormerFieldNames(row.typeName, row.newName);
        ASSERT_NE(formerNames, nullptr);
        // Compared as text: the registry keeps the initialiser's own constants.
        EXPECT_EQ(formerNames->count(std::string(row.oldName).c_str()), 1u);
        EXPECT_EQ(FindFormerFieldNames(row.typeName, row.oldName), nullptr) << "registered the wrong way round";
    }
}

// A stand-in whose class has no former field names gets no initialiser until its real class comes.
TEST(ClassFieldRenames, StandInsWithoutFormerNamesHaveNoInitialiser)
{
    for (int classID : {kClassAudioManager, kClassMaterial, kClassTexture2D, kClassMesh, kClassCanvas})
        EXPECT_EQ(GetClassCallbacks(classID).init, nullptr) << classID;
}
