// References read from a file that name an object of another class, or no object at all: each
// class that reads one reports it on its owner when awakened, and goes on without it.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// Where the written file keeps its objects. The stray game object is what a reference of the
// wrong class names; no object of the file has the missing path ID.
constexpr int64_t kStrayID = 1;
constexpr int64_t kStrayTransformID = 2;
constexpr int64_t kHolderID = 3;
constexpr int64_t kReadingObjectID = 4;    // when it is no component of the holder
constexpr int64_t kNamedObjectID = 5;
constexpr int64_t kFirstHolderComponentID = 10;
constexpr int64_t kFirstOtherObjectID = 20;
constexpr int64_t kMissingID = 999;
// The written file lists no externals.
constexpr int32_t kUnlistedFileID = 9;

enum class Damage
{
    kNone, // the named object is in the file
    kWrongClass,
    kMissing,
    kUnlistedFile, // the stray's path ID, in a file the file does not list
};

// What a row builds: the object that reads the reference, and the object its sound reference
// names (made from code, left out of the file: the file stores the reference as the damage says).
struct ReadingObject
{
    Object* object = nullptr;
    Object* named = nullptr;
    // What else the file must hold (a behaviour's script), destroyed once written.
    std::vector<Object*> others;
};

class StoredReferenceFaultTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(IsScriptingRuntimeRunning());
        ResetPersistentManagerForTests();
    }
    void TearDown() override
    {
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }

    static Object& CreateAsset(int classID, const char* name)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr) << ClassNameOfID(classID);
        object->Reset();
        object->AwakeAfterLoad(kAwakeCreatedFromCode);
        object->SetName(name);
        return *object;
    }

    template<class T>
    static T& AddComponent(GameObject& gameObject)
    {
        Component* component = AddComponentWithRequirements(gameObject, T::kClassID, nullptr, nullptr);
        EXPECT_NE(component, nullptr) << T::kClassName;
        return *static_cast<T*>(component);
    }

    // Writes the stray, the holder game object (when the reading object is a component, under
    // the holder's name) and the reading object, with the reference stored as the damage says;
    // then reads the file as a scene is read and awakens what it holds. Answers the loaded reading
    // object; every loaded object is destroyed by DestroyLoaded.
    Object* WriteAndLoad(const std::string& fileName, const std::function<ReadingObject(SceneBuilder&, GameObject&)>& build,
                         Damage damage)
    {
        const std::string path = m_Folder.Join(fileName);
        {
            SceneBuilder builder;
            GameObject& stray = builder.Create("Stray");
            GameObject& holder = builder.Create("Holder");
            const ReadingObject reading = build(builder, holder);
            if (reading.object == nullptr || reading.named == nullptr)
                return nullptr;
            ObjectSetWriter set;
            set.Add(kStrayID, stray);
            set.Add(kStrayTransformID, SceneBuilder::TransformOf(stray));
            const bool component = ObjectCast<Component>(reading.object) != nullptr;
            int64_t readingID = kReadingObjectID;
            if (component)
            {
                set.Add(kHolderID, holder);
                for (int i = 0; i < holder.GetComponentCount(); ++i)
                {
                    set.Add(kFirstHolderComponentID + i, *holder.GetComponentAt(i));
                    if (holder.GetComponentAt(i) == reading.object)
                        readingID = kFirstHolderComponentID + i;
                }
            }
            else
            {
                set.Add(kReadingObjectID, *reading.object);
            }
            for (size_t i = 0; i < reading.others.size(); ++i)
                set.Add(kFirstOtherObjectID + int64_t(i), *reading.others[i]);
            if (damage == Damage::kNone)
                set.Add(kNamedObjectID, *reading.named);
            else if (damage == Damage::kUnlistedFile)
                set.AddTarget(reading.named->GetInstanceID(), kUnlistedFileID, kStrayID);
            else
                set.AddTarget(reading.named->GetInstanceID(), 0, damage == Damage::kWrongClass ? kStrayID : kMissingID);
            SerializedFileWriter writer;
            set.WriteTo(writer);
            EXPECT_TRUE(writer.WriteToFile(path));
            // The builder takes the holder's components with it; what they name goes after them
            // (a text lets go of its font only while the font lives).
            m_Others = reading.others;
            m_Others.push_back(reading.named);
            if (!component)
                m_Others.push_back(reading.object);
            m_ReadingID = readingID;
        }
        for (Object* other : m_Others)
            DestroyObject(other);
        PersistentManager& persistent = GetPersistentManager();
        m_LocalIDs.clear();
        m_InstanceIDs.clear();
        EXPECT_EQ(persistent.LoadFileCompletely(path.c_str(), m_LocalIDs, m_InstanceIDs, -1, true, nullptr), 0);
        persistent.IntegratePendingUntilEmpty();
        for (size_t i = 0; i < m_LocalIDs.size(); ++i)
            if (m_LocalIDs[i] == m_ReadingID)
                return FindInstanceIDInMap(m_InstanceIDs[i]);
        return nullptr;
    }

    void DestroyLoaded()
    {
        for (int instanceID : m_InstanceIDs)
            if (GameObject* gameObject = ObjectCast<GameObject>(FindInstanceIDInMap(instanceID)))
                DestroyObjectImmediate(gameObject, false);
        for (int instanceID : m_InstanceIDs)
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObject(object);
    }

    dynamic_array<int64_t> m_LocalIDs{kMemTempAlloc};
    dynamic_array<int32_t> m_InstanceIDs{kMemTempAlloc};
    std::vector<Object*> m_Others;
    int64_t m_ReadingID = kReadingObjectID;
};

int32_t MainTextureName() { return FastPropertyName::Init("_MainTex"); }

ScriptingClassPtr TextClass() { return FindScriptingClass("", "OrlenEngine.UI", "Text"); }

// The managed property of the behaviour's script object, through its getter or setter.
ScriptingObjectPtr CallTextFont(MonoBehaviour& text, ScriptingObjectPtr setTo)
{
    ScriptingArguments arguments;
    if (setTo != nullptr)
        arguments.AddObject(setTo);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result =
        InvokeScriptingMethod(FindScriptingMethod(TextClass(), setTo != nullptr ? "set_font" : "get_font", setTo != nullptr ? 1 : 0),
                              text.GetInstance(), arguments, &exception, 0);
    EXPECT_EQ(exception, nullptr) << "Text.font raised";
    return result;
}
} // namespace

TEST_F(StoredReferenceFaultTest, AReferenceOfAnotherClassOrToNoObjectIsReportedOnItsOwnerAndReadAsNone)
{
    const struct
    {
        const char* reference;
        // The reading object, with the sound reference set.
        std::function<ReadingObject(SceneBuilder&, GameObject&)> build;
        // The start of the message, up to the fault, and its end after it.
        std::string message;
        std::string ending;
        // Whether the loaded object holds the reference (it must not).
        std::function<bool(Object&)> holdsReference;
    } rows[] = {
        {"an audio source's clip",
         [](SceneBuilder&, GameObject& holder) {
             holder.SetName("Speaker");
             AudioSource& source = AddComponent<AudioSource>(holder);
             source.m_PlayOnAwake = false;
             Object& clip = CreateAsset(kClassAudioClip, "Chime");
             source.m_audioClip.SetInstanceID(clip.GetInstanceID());
             return ReadingObject{&source, &clip};
         },
         "AudioSource 'Speaker' has corrupt stored data (its clip reference ", "; it is left without clip.",
         [](Object& object) { return !static_cast<AudioSource&>(object).m_audioClip.IsNull(); }},
        {"a material's shader",
         [](SceneBuilder&, GameObject&) {
             auto& material = static_cast<Orlen::Material&>(CreateAsset(kClassMaterial, "Skin"));
             auto& shader = static_cast<Shader&>(CreateAsset(kClassShader, "Lit"));
             material.SetShader(&shader);
             return ReadingObject{&material, &shader};
         },
         "Material 'Skin' has corrupt stored data (its shader reference ", "; it is left without shader.",
         [](Object& object) { return static_cast<Orlen::Material&>(object).GetShaderInstanceID() != 0; }},
        {"a material's texture",
         [](SceneBuilder&, GameObject&) {
             auto& material = static_cast<Orlen::Material&>(CreateAsset(kClassMaterial, "Skin"));
             Object& texture = CreateAsset(kClassTexture2D, "Freckles");
             material.GetSavedProperties().m_TexEnvs[MainTextureName()].m_Texture.SetInstanceID(texture.GetInstanceID());
             return ReadingObject{&material, &texture};
         },
         "Material 'Skin' has corrupt stored data (its texture '_MainTex' reference ", "; it is left without that texture.",
         [](Object& object) {
             const auto& textures = static_cast<Orlen::Material&>(object).GetSavedProperties().m_TexEnvs;
             const auto found = textures.find(MainTextureName());
             return found == textures.end() || !found->second.m_Texture.IsNull();
         }},
        {"a particle renderer's material",
         [](SceneBuilder&, GameObject& holder) {
             holder.SetName("Sparks");
             auto& renderer = AddComponent<ParticleSystemRenderer>(holder);
             Object& material = CreateAsset(kClassMaterial, "Glow");
             renderer.SetMaterialCount(1);
             renderer.SetMaterial(PPtr<Orlen::Material>(material.GetInstanceID()), 0);
             return ReadingObject{&renderer, &material};
         },
         "ParticleSystemRenderer 'Sparks' has corrupt stored data (its material reference 0 ", "; it is left without that material.",
         [](Object& object) {
             auto& renderer = static_cast<ParticleSystemRenderer&>(object);
             return renderer.GetMaterialCount() != 1 || !renderer.GetMaterial(0).IsNull();
         }},
        {"a camera's target texture",
         [](SceneBuilder&, GameObject& holder) {
             holder.SetName("Eye");
             Camera& camera = AddComponent<Camera>(holder);
             auto& texture = static_cast<RenderTexture&>(CreateAsset(kClassRenderTexture, "Mirror"));
             camera.SetTargetTexture(&texture);
             return ReadingObject{&camera, &texture};
         },
         "Camera 'Eye' has corrupt stored data (its target texture reference ", "; it is left without target texture.",
         [](Object& object) { return !static_cast<Camera&>(object).GetTargetTexturePPtr().IsNull(); }},
        {"a text's font",
         [](SceneBuilder&, GameObject& holder) {
             holder.SetName("Welcome");
             SceneBuilder::ReplaceTransformByRect(holder);
             MonoScript* script = CreateMonoScriptForClass(TextClass());
             EXPECT_NE(script, nullptr);
             if (script == nullptr)
                 return ReadingObject{};
             LabelledString error;
             auto* text = static_cast<MonoBehaviour*>(AddComponentWithRequirements(holder, kClassMonoBehaviour, TextClass(), &error));
             EXPECT_NE(text, nullptr) << error.c_str();
             if (text == nullptr)
                 return ReadingObject{};
             text->SetScript(script->GetInstanceID());
             Object& font = CreateAsset(kClassFont, "Arial");
             CallTextFont(*text, GetOrCreateScriptingWrapper(&font));
             return ReadingObject{text, &font, {script}};
         },
         "Text 'Welcome' has corrupt stored data (its font reference ", "; it is left without font.",
         [](Object& object) { return CallTextFont(static_cast<MonoBehaviour&>(object), nullptr) != nullptr; }},
    };
    const struct
    {
        Damage damage;
        const char* fault; // null: nothing to report
    } damages[] = {
        {Damage::kNone, nullptr},
        {Damage::kWrongClass, "names an object of class GameObject)"},
        {Damage::kMissing, "names no object)"},
        {Damage::kUnlistedFile, "names a file that the file does not list)"},
    };
    int file = 0;
    for (const auto& row : rows)
    {
        for (const auto& damage : damages)
        {
            SCOPED_TRACE(std::string(row.reference) + ", " + (damage.fault != nullptr ? damage.fault : "sound"));
            LogCapture log;
            Object* loaded = WriteAndLoad("refs" + std::to_string(++file), row.build, damage.damage);
            ASSERT_NE(loaded, nullptr);
            if (damage.fault == nullptr)
            {
                EXPECT_EQ(log.CountContaining("reference"), 0) << ::testing::PrintToString(log.Messages());
                EXPECT_TRUE(row.holdsReference(*loaded)) << "a sound reference is kept";
                DestroyLoaded();
                continue;
            }
            EXPECT_EQ(log.Count(row.message + damage.fault + row.ending), 1) << ::testing::PrintToString(log.Messages());
            EXPECT_EQ(log.CountContaining("corrupt stored data"), 1) << "one message";
            EXPECT_FALSE(row.holdsReference(*loaded)) << "the reference is let go";
            // Reported once: what was let go has nothing more to say.
            loaded->AwakeAfterLoad(kAwakeLoadedFromFile);
            EXPECT_EQ(log.CountContaining("corrupt stored data"), 1);
            DestroyLoaded();
        }
    }
}
