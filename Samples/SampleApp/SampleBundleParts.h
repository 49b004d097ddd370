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
#include "Samples/SampleApp/SampleBundle.h"
#include "Runtime/Shaders/Builtin/BuiltinResourcesWriter.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "Tools/ContentBuilder/WriterObjects.h"

class BuiltinResourceManager;
class Font;
class Shader;
namespace Orlen
{
class Material;
}

// What the sample bundles' writers share: the file set and the global managers.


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
// The shaders found by name through the script mapper (the image effects' and the engine's own)
// and the render paths' shaders, which no scene uses until something asks for them, go into
// `builtinResources`, the set of the built-in resource file ("mainData"'s second external, loaded
// object by object), from kSampleOnDemandShaderLocalID on: loading the first scene, which reads
// all of "mainData" and of its shared assets, then does not compile their programs.
void AddSampleGlobalManagers(ObjectSetWriter& set, int64_t& localID, ObjectSetWriter& builtinResources, WriterObjects& objects,
                             const SampleBundleOptions& options, const std::vector<std::string>& assemblyNames);
// Above every local ID of the engine's built-in resource table.
inline constexpr int64_t kSampleOnDemandShaderLocalID = 20000;
