/*
 * Writes a small resource file with six named meshes, registers it as the built-in resources and
 * creates primitives against it. Each shape is then checked for its name, the order of its
 * components, and the mesh and material they refer to, compared by instance ID. The default
 * material comes from a recording shader system, so a test can change or remove it. Objects made
 * through the fixture's Make are remembered and destroyed in TearDown.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Player/Loop/Primitives/Primitives.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopRecorder.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/CountingPhysics.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// One mesh to write: the local ID it gets in the file and the object name it is saved with.
// Lookups use a resource name with an extension instead, so the mesh written as 10207 "New-Sphere"
// is asked for as "New-Sphere.fbx".
struct PrimitiveMesh
{
    int64_t localID;
    const char* name;
};
// The built-in meshes at their rows' local IDs.
constexpr PrimitiveMesh kPrimitiveMeshes[] = {{10207, "New-Sphere"}, {10208, "New-Capsule"}, {10206, "New-Cylinder"},
                                              {10202, "Cube"},       {10209, "New-Plane"},   {10210, "Quad"}};

// The primitives' mesh file in an application's data folder, registered as the built-in resources;
// a recording shader system answers the default material.
class PrimitiveTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // Starts from an empty persistent manager, so files registered by an earlier test cannot
        // answer the lookups.
        ResetPersistentManagerForTests();
        const std::string application = m_Folder.Join("App");
        std::filesystem::create_directories(application + "/Data");
        SerializedFileWriter writer;
        for (const PrimitiveMesh& mesh : kPrimitiveMeshes)
        {
            Object* object = CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault);
            object->SetName(mesh.name);
            writer.AddObject(mesh.localID, *object);
            // The object is not needed once AddObject has returned, even though the file is
            // written after the loop.
            DestroyObject(object);
        }
        // The file has to be on disk and the paths mapped before the resources are registered. The
        // assert leaves SetUp early if writing fails.
        ASSERT_TRUE(writer.WriteToFile(application + "/Data/orlen default resources"));
        MapBuiltinResourcePaths(application.c_str());
        GetBuiltinResourceManager().RegisterBuiltinResources();
        m_DefaultMaterial = CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault);
        m_Shaders.defaultMaterial = m_DefaultMaterial->GetInstanceID();
        SetIPlayerShaders(&m_Shaders);
    }

    void TearDown() override
    {
        // The recorder is a member of this fixture, so it is uninstalled first. The game objects
        // go next, before the material and meshes they refer to.
        SetIPlayerShaders(nullptr);
        for (GameObject* made : m_Made)
            DestroyObjectImmediate(made, false);
        DestroyObject(m_DefaultMaterial);
        GetBuiltinResourceManager().UnloadAllResources();
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }

    // Creates a primitive and remembers it for TearDown. An unknown type yields null, which is
    // passed on but not remembered.
    GameObject* Make(int32_t type)
    {
        GameObject* made = CreatePrimitive(type);
        if (made != nullptr)
            m_Made.push_back(made);
        return made;
    }

    // Takes the resource name with its extension. The result is dereferenced without a check, so
    // the name must be one of the registered meshes.
    static int MeshOf(const char* name) { return GetBuiltinResourceManager().GetResource(kClassMesh, name)->GetInstanceID(); }

    RecordingShaders m_Shaders;
    Object* m_DefaultMaterial = nullptr;
    std::vector<GameObject*> m_Made;
};

// Records the capsule height on top of the counting module (installed by the tests themselves).
class RecordingPhysics : public CountingPhysics
{
public:
    RecordingPhysics() : CountingPhysics(false) {}
    void SetCapsuleColliderHeight(Object& collider, float height) override
    {
        capsule = &collider;
        // The parameter hides the member of the same name, hence the explicit this.
        this->height = height;
    }
    // Stays null until the height is set, which is how a test sees that the call was never made.
    Object* capsule = nullptr;
    float height = 0.0f;
};
} // namespace

TEST_F(PrimitiveTest, EachShapeGetsItsNameMeshColliderAndDefaultMaterial)
{
    struct Case
    {
        int32_t type;
        const char* name;
        const char* mesh;
        int colliderClass; // 0: no collider class in this build
    };
    const Case cases[] = {{kPrimitiveSphere, "Sphere", "New-Sphere.fbx", 0},
                          {kPrimitiveCapsule, "Capsule", "New-Capsule.fbx", 0},
                          {kPrimitiveCylinder, "Cylinder", "New-Cylinder.fbx", 0},
                          {kPrimitiveCube, "Cube", "Cube.fbx", kClassBoxCollider},
                          {kPrimitivePlane, "Plane", "New-Plane.fbx", kClassMeshCollider},
                          {kPrimitiveQuad, "Quad", "Quad.fbx", kClassMeshCollider}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each shape, so the count of one message below belongs to this shape
        // alone.
        LogCapture capture;
        GameObject* made = Make(c.type);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetName(), c.name);
        EXPECT_TRUE(made->IsActive());
        // The transform every game object has, then the row's components in their order.
        ASSERT_EQ(made->GetComponentCount(), c.colliderClass != 0 ? 4 : 3);
        EXPECT_EQ(made->GetComponentClassIDAt(0), kClassTransform);
        EXPECT_EQ(made->GetComponentClassIDAt(1), kClassMeshFilter);
        if (c.colliderClass != 0)
            EXPECT_EQ(made->GetComponentClassIDAt(2), c.colliderClass);
        else
            EXPECT_EQ(capture.CountContaining("Can't add component because class '"), 1);
        // The renderer comes last either way: at index 3 for the cube, which has a collider, and
        // at index 2 for the sphere, which has none.
        EXPECT_EQ(made->GetComponentClassIDAt(made->GetComponentCount() - 1), kClassMeshRenderer);

        auto* filter = static_cast<MeshFilter*>(made->FindComponentByExactClass(kClassMeshFilter));
        auto* renderer = static_cast<MeshRenderer*>(made->FindComponentByExactClass(kClassMeshRenderer));
        EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), MeshOf(c.mesh));
        // The filter handed its mesh to the renderer.
        EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), MeshOf(c.mesh));
        EXPECT_TRUE(renderer->GetSharedMesh()->HasUsers()) << "the renderer is one of the mesh's users";
        ASSERT_EQ(renderer->GetMaterialCount(), 1);
        EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), m_DefaultMaterial->GetInstanceID());
    }
}

TEST_F(PrimitiveTest, AMeshColliderIsResetToTheMeshAlreadyOnTheFilter)
{
    GameObject* quad = Make(kPrimitiveQuad);
    auto* collider = static_cast<MeshCollider*>(quad->FindComponentByExactClass(kClassMeshCollider));
    ASSERT_NE(collider, nullptr);
    // The test never gives the collider a mesh. It has one because the filter already held the
    // quad's mesh when the collider was added and reset.
    EXPECT_EQ(collider->GetSharedMesh().GetInstanceID(), MeshOf("Quad.fbx"));
}

TEST_F(PrimitiveTest, TypesOutsideTheSixShapesCreateNothing)
{
    dynamic_array<int> before(kMemTempAlloc);
    // A null result alone would not show a half-made object left behind, so the live game objects
    // are counted before and after as well.
    CollectLiveInstanceIDsOfClass(kClassGameObject, before, false);
    for (int32_t type : {6, -1, 1000})
        EXPECT_EQ(Make(type), nullptr) << type;
    dynamic_array<int> after(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassGameObject, after, false);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(PrimitiveTest, WithoutADefaultMaterialOrPhysicsTheSlotIsEmptyAndTheCapsuleStepSkipped)
{
    // An ID of 0 stands for no material. The renderer still gets its one slot, which then holds 0.
    m_Shaders.defaultMaterial = 0;
    RecordingPhysics physics;
    SetIPhysics(&physics);
    GameObject* capsule = Make(kPrimitiveCapsule);
    // The module is on the stack, so it is uninstalled as soon as the capsule has been made.
    SetIPhysics(nullptr);
    auto* renderer = static_cast<MeshRenderer*>(capsule->FindComponentByExactClass(kClassMeshRenderer));
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 0);
    // This build has no capsule collider class: the physics module is not asked.
    EXPECT_EQ(physics.capsule, nullptr);
}
