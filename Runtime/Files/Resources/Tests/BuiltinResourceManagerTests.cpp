/*
 * Checks the table of built-in assets from registration through lookup, loading and failure
 * messages to unloading. Most tests use a table of their own, so rows and reported failures do not
 * carry over, while the last one uses the global instance. Tests that need loaded objects first
 * write a small data file and map the built-in path to it, then register and request. Messages are
 * counted through LogCapture, whose scope decides which requests a count covers.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Files/Resources/Tests/ResourceTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Repeats the whole message, so a change to its wording in the manager has to be made here as
// well.
std::string CouldNotBeLoaded(const char* name)
{
    return std::string("The resource ") + name + " could not be loaded from the resource file!";
}

// Adds an application folder to the file fixture, so that built-in names resolve to a file the
// test wrote.
class BuiltinResourcesTest : public ResourcesFileTest
{
protected:
    // The application folder with "Data/orlen default resources" holding the assets.
    void WriteDefaultResources(const std::vector<StoredAsset>& assets)
    {
        // Inside the fixture's own folder, away from any real application data.
        m_Application = m_Folder.Join("App");
        std::filesystem::create_directories(m_Application + "/Data");
        SerializedFileWriter writer;
        AddAssets(writer, assets);
        ASSERT_TRUE(writer.WriteToFile(m_Application + "/Data/orlen default resources"));
        // Comes last, when the file is in place, and maps the built-in name to it; a test then
        // registers and loads as the engine does.
        MapBuiltinResourcePaths(m_Application.c_str());
    }

    std::string m_Application;
};
} // namespace

// Covers the whole table: the reserved IDs, their uniqueness and the order lookups depend on.
TEST_F(BuiltinResourcesTest, RegistrationReservesAnIDForEveryRowAndSortsByNameThenClass)
{
    BuiltinResourceManager builtins;
    EXPECT_FALSE(builtins.AreAllResourcesAvailable());
    EXPECT_TRUE(builtins.GetResourceFile().empty());
    builtins.RegisterBuiltinResources();
    EXPECT_TRUE(builtins.AreAllResourcesAvailable());
    EXPECT_EQ(builtins.GetResourceFile(), "Library/orlen default resources");

    const dynamic_array<BuiltinResourceEntry>& entries = builtins.GetEntries();
    // The number of rows in the table; adding or removing a row changes it here and in the test of
    // the global table.
    ASSERT_EQ(entries.size(), 71u);
    std::set<int> instanceIDs;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const BuiltinResourceEntry& entry = entries[i];
        // The expected ID is derived from file name and local ID, independently of the table, so a
        // row that lost its local ID in the sort would show.
        EXPECT_EQ(entry.instanceID, InstanceIDOf("Library/orlen default resources", entry.localID)) << entry.name;
        instanceIDs.insert(entry.instanceID);
        if (i > 0)
        {
            const int order = std::strcmp(entries[i - 1].name, entry.name);
            // Strictly ascending, so a pair of name and class registered twice fails here too.
            EXPECT_TRUE(order < 0 || (order == 0 && entries[i - 1].classID < entry.classID)) << entry.name;
        }
    }
    // A set drops duplicates, so equal sizes mean that no two rows share an instance ID.
    EXPECT_EQ(instanceIDs.size(), entries.size());
    // Registering loads nothing.
    for (int instanceID : instanceIDs)
        EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
}

// Needs no data file, because a lookup reads the IDs reserved at registration.
TEST_F(BuiltinResourcesTest, LookupsMatchTheExactNameAndTheRegisteredClass)
{
    BuiltinResourceManager builtins;
    builtins.RegisterBuiltinResources();
    const char* const kFile = "Library/orlen default resources";
    struct Row
    {
        int classID;
        const char* name;
        int64_t localID; // 0: no row
    };
    // Beside plain hits, the rows ask for one name under three classes, for a base class of the
    // stored one, for another letter case, for a name without a row and for the empty name.
    const Row rows[] = {
        {kClassShader, "Internal-ErrorShader.shader", 17},
        {kClassShader, "Internal-BlitScaleCopy.shader", 111},
        {kClassTexture2D, "Soft.psd", 10001},
        {kClassTexture, "Soft.psd", 0},
        {kClassMaterial, "Arial.ttf", 10100},
        {kClassFont, "Arial.ttf", 10102},
        {kClassTexture2D, "Arial.ttf", 10103},
        {kClassFont, "arial.ttf", 0},
        {kClassMesh, "Cube.fbx", 10202},
        {kClassMesh, "pyramid.fbx", 10213},
        {kClassMonoBehaviour, "GameSkin/GameSkin.guiskin", 11000},
        {kClassTexture2D, "GameSkin/slidert humb hover.png", 11012},
        {kClassMonoScript, "GUISkin", 12001},
        {kClassShader, "UI/UI-Default.shader", 0},
        {kClassShader, "", 0},
    };
    for (const Row& row : rows)
    {
        // A missing row must give exactly 0, so the expectation does not go through InstanceIDOf
        // in that case.
        const int expected = row.localID != 0 ? InstanceIDOf(kFile, row.localID) : 0;
        EXPECT_EQ(builtins.GetResourceInstanceID(row.classID, row.name), expected) << row.name << " " << row.classID;
    }
}

// Registration is left out on purpose. Every request gives null, and the log shows whether the
// name was looked for at all.
TEST_F(BuiltinResourcesTest, BeforeRegistrationOnlyTheEarlyNamesAreLookedForAndTheyAreMissing)
{
    BuiltinResourceManager builtins;
    struct Row
    {
        int classID;
        const char* name;
        // True for a name that may be asked for early: it is looked for, not found and reported.
        // False for one that is turned down without a message.
        bool reported;
    };
    const Row rows[] = {
        {kClassShader, "Internal-ErrorShader.shader", false},
        {kClassFont, "Arial.ttf", false},
        {kClassShader, "Internal-Halo.shader", true},
        {kClassShader, "Internal-GUITexture.shader", true},
        {kClassTexture2D, "Soft.psd", true},
        {kClassShader, "UI/UI-Default.shader", true},
        {kClassShader, "UI/UI-DefaultFont.shader", true},
        {kClassShader, "Normal-Diffuse.shader", true},
    };
    for (const Row& row : rows)
    {
        // A new capture for each row, so the counts below belong to one request.
        LogCapture capture;
        EXPECT_EQ(builtins.GetResource(row.classID, row.name), nullptr) << row.name;
        EXPECT_EQ(capture.Count(CouldNotBeLoaded(row.name)), row.reported ? 1 : 0) << row.name;
        // Counts all messages, so a different one in place of the expected text would fail as
        // well.
        EXPECT_EQ(capture.Entries().size(), row.reported ? 1u : 0u) << row.name;
        if (row.reported)
        {
            EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
        }
    }
}

TEST_F(BuiltinResourcesTest, ResourcesLoadFromTheMappedDataFileOnFirstUse)
{
    // Local ID 10001 belongs to the texture "Soft.psd" but is stored as a mesh, which gives a load
    // of the wrong class. Rows whose IDs are not listed here stand for objects absent from the
    // file.
    WriteDefaultResources({{17, kClassShader, "Internal-ErrorShader"},
                           {10001, kClassMesh, "not a texture"},
                           {10100, kClassMaterial, "Arial material"},
                           {10102, kClassFont, "Arial font"},
                           {10103, kClassTexture2D, "Arial texture"}});
    BuiltinResourceManager builtins;
    builtins.RegisterBuiltinResources();

    Object* shader = builtins.GetResource(kClassShader, "Internal-ErrorShader.shader");
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->GetName(), "Internal-ErrorShader");
    // The second request returns the same object and does not make another.
    EXPECT_EQ(builtins.GetResource(kClassShader, "Internal-ErrorShader.shader"), shader);
    {
        // The row's own class is asked for: a base class of it finds no row.
        LogCapture capture;
        EXPECT_EQ(builtins.GetResource(kClassTextAsset, "Internal-ErrorShader.shader"), nullptr);
        // Reported although the shader itself has loaded, because a failure belongs to the name
        // together with the class asked for.
        EXPECT_EQ(capture.Count(CouldNotBeLoaded("Internal-ErrorShader.shader")), 1);
    }

    const std::pair<int, const char*> arial[] = {
        {kClassFont, "Arial font"}, {kClassMaterial, "Arial material"}, {kClassTexture2D, "Arial texture"}};
    // Collects the pointers to show that the shared name leads to three separate objects.
    std::set<Object*> distinct;
    for (const auto& [classID, storedName] : arial)
    {
        Object* object = builtins.GetResource(classID, "Arial.ttf");
        ASSERT_NE(object, nullptr) << classID;
        EXPECT_EQ(object->GetClassID(), classID);
        EXPECT_STREQ(object->GetName(), storedName);
        distinct.insert(object);
    }
    EXPECT_EQ(distinct.size(), 3u);

    struct Failure
    {
        int classID;
        const char* name;
    };
    // The first two have a row, which carries its own failureReported flag. The last two have none
    // and are remembered in m_ReportedUnknown. Both ways must report once.
    const Failure failures[] = {
        {kClassTexture2D, "Soft.psd"},          // stored as a mesh
        {kClassShader, "Internal-Clear.shader"}, // not in the file
        {kClassShader, "UI/UI-Default.shader"},  // no row
        {kClassMesh, "Arial.ttf"},               // no row of that class
    };
    for (const Failure& failure : failures)
    {
        // Spans the first request and the three repeats, so the second count would be 2 if a
        // repeat spoke again.
        LogCapture capture;
        EXPECT_EQ(builtins.GetResource(failure.classID, failure.name), nullptr) << failure.name;
        EXPECT_EQ(capture.Count(CouldNotBeLoaded(failure.name)), 1) << failure.name;
        // A later request (the next frame's) looks again, and says nothing more.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(builtins.GetResource(failure.classID, failure.name), nullptr);
        EXPECT_EQ(capture.Count(CouldNotBeLoaded(failure.name)), 1) << failure.name;
    }
    // Emptied with the table, the failures are said again by the next engine's lookups.
    builtins.UnloadAllResources();
    // The rows are appended anew with failureReported false, so the loop below expects one message
    // for each failure again.
    builtins.RegisterBuiltinResources();
    for (const Failure& failure : failures)
    {
        LogCapture capture;
        EXPECT_EQ(builtins.GetResource(failure.classID, failure.name), nullptr) << failure.name;
        EXPECT_EQ(capture.Count(CouldNotBeLoaded(failure.name)), 1) << failure.name;
    }
    builtins.UnloadAllResources();
}

// Checks the mapping as text; the application path need not exist.
TEST_F(BuiltinResourcesTest, TheBuiltinFilesAreMappedIntoTheApplicationsDataFolder)
{
    MapBuiltinResourcePaths("/apps/Orlen.app");
    PersistentManager& persistent = GetPersistentManager();
    EXPECT_EQ(persistent.RemapPath("library/orlen default resources"), "/apps/Orlen.app/Data/orlen default resources");
    // The same target for another letter case, so callers may spell the built-in name either way.
    EXPECT_EQ(persistent.RemapPath("Library/Orlen Default Resources"), "/apps/Orlen.app/Data/orlen default resources");
    // The extra file gets no "Data" prefix; only its spelling is restored.
    EXPECT_EQ(persistent.RemapPath("resources/orlen_builtin_extra"), "Resources/orlen_builtin_extra");
    EXPECT_EQ(persistent.RemapPath("Resources/orlen_builtin_extra"), "Resources/orlen_builtin_extra");
}

// Follows two loaded objects through the unload and then asks the emptied table for them.
TEST_F(BuiltinResourcesTest, UnloadingDestroysTheLoadedObjectsAndEmptiesTheTable)
{
    WriteDefaultResources({{17, kClassShader, "error"}, {10202, kClassMesh, "cube"}});
    BuiltinResourceManager builtins;
    builtins.RegisterBuiltinResources();
    Object* shader = builtins.GetResource(kClassShader, "Internal-ErrorShader.shader");
    Object* cube = builtins.GetResource(kClassMesh, "Cube.fbx");
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(cube, nullptr);
    // The IDs are saved first, because the pointers dangle once the objects are destroyed.
    const int shaderID = shader->GetInstanceID();
    const int cubeID = cube->GetInstanceID();

    builtins.UnloadAllResources();
    // The map of live objects is asked by ID, which works without touching the destroyed object.
    EXPECT_EQ(FindInstanceIDInMap(shaderID), nullptr);
    EXPECT_EQ(FindInstanceIDInMap(cubeID), nullptr);
    EXPECT_TRUE(builtins.GetEntries().empty());
    // The font was not loaded before; its row must be gone all the same.
    const std::pair<int, const char*> pairs[] = {
        {kClassShader, "Internal-ErrorShader.shader"}, {kClassMesh, "Cube.fbx"}, {kClassFont, "Arial.ttf"}};
    for (const auto& [classID, name] : pairs)
        EXPECT_EQ(builtins.GetResourceInstanceID(classID, name), 0) << name;
}

TEST_F(BuiltinResourcesTest, TheGlobalTableExistsFromStartUpAndRegistersOnce)
{
    BuiltinResourceManager& global = GetBuiltinResourceManager();
    // Holds only while no earlier test leaves rows in the global table, hence the unload at the
    // end.
    ASSERT_TRUE(global.GetEntries().empty());
    EXPECT_FALSE(global.AreAllResourcesAvailable());
    InitializeBuiltinResources();
    EXPECT_TRUE(global.AreAllResourcesAvailable());
    EXPECT_EQ(global.GetEntries().size(), 71u);
    EXPECT_NE(global.GetResourceInstanceID(kClassShader, "Internal-ErrorShader.shader"), 0);
    global.UnloadAllResources();
    EXPECT_TRUE(global.GetEntries().empty());
}
