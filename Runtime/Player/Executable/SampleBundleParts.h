#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Player/Executable/SampleBundle.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

class BuiltinResourceManager;
class Font;
class Shader;
namespace Orlen
{
class Material;
}

// What the sample bundles' writers share: the objects made for one write, the file set, the global
// managers and the built-in resources.

// The built-in resources as a scene file names them (the player maps the name to its data folder).
inline constexpr const char* kBuiltinResourcesExternal = "library/orlen default resources";

// Made only to lend their fields to the writer; destroyed when the bundle is written.
class SampleObjects
{
public:
    ~SampleObjects()
    {
        // A root takes its children with it, so only the roots are destroyed, chosen before any
        // destruction frees a child.
        std::vector<GameObject*> roots;
        for (GameObject* gameObject : m_GameObjects)
        {
            const Transform* transform = gameObject->GetTransformComponent();
            if (transform == nullptr || transform->GetParent() == nullptr)
                roots.push_back(gameObject);
        }
        for (GameObject* gameObject : roots)
            DestroyObjectImmediate(gameObject, false);
        for (Object* object : m_Objects)
            DestroyObject(object);
    }
    Object* New(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object != nullptr)
        {
            object->Reset();
            m_Objects.push_back(object);
        }
        return object;
    }
    template<class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object);
        return object;
    }
    GameObject* KeepGameObject(GameObject* gameObject)
    {
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

private:
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

class SampleFileSet
{
public:
    SampleFileSet(bool bigEndian, const std::string& dataFolder) : m_DataFolder(dataFolder) { m_Settings.bigEndian = bigEndian; }
    // Writes the set as the named file of the data folder, with the externals given in order.
    bool Write(const ObjectSetWriter& set, const char* fileName, const std::vector<std::string>& externals = {}) const
    {
        SerializedFileWriter writer(m_Settings);
        for (const std::string& external : externals)
            writer.AddExternal(external);
        set.WriteTo(writer);
        const std::string path = AppendPathName(m_DataFolder, fileName);
        if (writer.WriteToFile(path))
            return true;
        PrintfConsole("Could not write %s\n", path.c_str());
        return false;
    }
    bool IsBigEndian() const { return m_Settings.bigEndian; }

private:
    std::string m_DataFolder;
    SerializedFileWriterSettings m_Settings;
};


// The components first: a stored reference resolves only to an object read before it.
void AddSampleGameObject(ObjectSetWriter& set, int64_t& localID, GameObject& gameObject);
// The bytes as the file; false after printing why.
bool WriteSampleFile(const std::vector<uint8_t>& bytes, const std::string& path);
// Each file into the folder, its name appended to `names`.
bool CopySampleAssemblies(const std::vector<std::string>& assemblies, const std::string& folder, std::vector<std::string>& names);
// The global managers of "mainData": every one this build has a class for (the options' omitted
// one left out), the build settings listing the two scenes, the script manager the assemblies.
// The image effects' shaders, which no scene uses until a script finds one by name, go into
// `builtinResources`, the set of the built-in resource file ("mainData"'s second external, loaded
// object by object), from kSampleOnDemandShaderLocalID on: loading the first scene, which reads all
// of "mainData" and of its shared assets, then does not compile their programs.
void AddSampleGlobalManagers(ObjectSetWriter& set, int64_t& localID, ObjectSetWriter& builtinResources, SampleObjects& objects,
                             const SampleBundleOptions& options, const std::vector<std::string>& assemblyNames);
// Above every local ID of the engine's built-in resource table.
inline constexpr int64_t kSampleOnDemandShaderLocalID = 20000;
// The local ID the engine's table gives the built-in resource; 0 when it has no such row.
int64_t BuiltinResourceLocalID(const BuiltinResourceManager& table, int classID, const char* name);

// The built-in resources, each under the local ID the engine's table gives its name: the shaders,
// then the default sprite material over its shader.
class Mesh;

struct SampleBuiltinResources
{
    Orlen::Material* spriteMaterial = nullptr;
    int64_t spriteMaterialLocalID = 0;

    // The font the app's texts use by default (the built-in "Arial.ttf") and its local ID.
    Font* font = nullptr;
    int64_t fontLocalID = 0;

    // The built-in meshes (their geometry goes into big-endian files byte-swapped).
    std::vector<Mesh*> meshes;

    bool AddTo(ObjectSetWriter& set, SampleObjects& objects);

private:
    // A dynamic font carrying the DejaVu Sans file, with its glyph texture and a material of the
    // font shader over it.
    bool AddBuiltinFont(const BuiltinResourceManager& table, ObjectSetWriter& set, SampleObjects& objects, Shader* shader);
};
