/*
 * Calls managed mesh cases through the scripting backend and checks what scripts get from native
 * meshes: geometry that survives a round trip, refusals that arrive as logged errors, and what an
 * unreadable mesh still allows. CallCases finds and invokes one static method, and an empty string
 * coming back counts as a pass. A LogCapture opened before the call gathers the native messages.
 * Where refusals are expected they are compared as an ordered list, so the order of calls inside a
 * managed case matters as much as their results.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/ObjectsMadeInScope.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
class MeshBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    }

    // Runs the static OrlenTests.Api.MeshCases::<method>; a throw fails the test.
    static std::string CallCases(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", "MeshCases");
        EXPECT_NE(klass, nullptr);
        // The method is matched on its name and on the number of arguments already added, so the
        // arguments must be filled in before this call. A missing class gives an empty method,
        // which the next check reports.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        // EXPECT does not leave the function, so a missing method has to return before the
        // invocation. The text is not empty and so fails the caller's comparison as well.
        if (found.IsNull())
            return "no method";
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)) : std::string("no result");
    }

    // The meshes the cases make go with their test.
    ObjectsMadeInScope m_MadeMeshes{Mesh::kClassID};
};

TEST_F(MeshBindings, GeometryRoundTripsThroughArraysAndListsWithoutALog)
{
    LogCapture capture;
    ScriptingArguments none;
    EXPECT_EQ(CallCases("RoundTrips", none), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(MeshBindings, TheMeshRefusalsReachScriptsAsLoggedErrorsAndChangeNothing)
{
    LogCapture capture;
    ScriptingArguments none;
    EXPECT_EQ(CallCases("Refusals", none), "");
    const std::string outOfBounds = " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    // The whole list is compared in order: eight refusals, eight messages. One extra, missing or
    // swapped log entry fails the test.
    const std::vector<std::string> expected = {
        "Mesh.normals" + outOfBounds,
        "Mesh.uv" + outOfBounds,
        "Mesh.colors" + outOfBounds,
        "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
        "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
        "Failed setting triangles. Submesh index is out of bounds.",
        "Failed getting indices. Submesh index is out of bounds.",
        "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4",
    };
    EXPECT_EQ(capture.Messages(), expected) << capture.Console();
}

TEST_F(MeshBindings, AnUnreadableMeshRefusesEveryGatedCallByNameButGivesItsBoundsAndClears)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(mesh, nullptr);
    mesh->Reset();
    mesh->AwakeAfterLoad(kAwakeCreatedFromCode);
    mesh->SetName("Locked");
    const Vector3f positions[2] = {Vector3f(0, -2, 0), Vector3f(2, 2, 0)};
    mesh->SetVertices(positions, 2);
    mesh->RecalculateBounds();
    // The geometry and bounds go in before readability is taken away. The two points span x from 0
    // to 2 and y from -2 to 2, which makes a box centred on (1, 0, 0) with size (2, 4, 0).
    mesh->SetIsReadable(false);

    LogCapture capture;
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(mesh));
    EXPECT_EQ(CallCases("Unreadable", arguments), "");
    struct Refusal
    {
        const char* what;
        int times;
    };
    // Rows stand in the order the messages are logged, and times counts consecutive repeats of one
    // message. The counts add up to 21 entries.
    const Refusal refusals[] = {
        {"access vertices", 3},
        {"access normals", 3},
        {"access tangents", 2},
        {"access uv", 2},
        {"access uv2", 2},
        {"access uvs", 1},
        {"access colors", 2},
        {"call RecalculateBounds()", 1},
        {"call RecalculateNormals()", 1},
        {"access triangles", 2},
        {"call SetTriangles()", 1},
        {"call GetIndices()", 1},
    };
    std::vector<std::string> expected;
    for (const Refusal& refusal : refusals)
        for (int i = 0; i < refusal.times; ++i)
            expected.push_back(std::string("Not allowed to ") + refusal.what + " on mesh 'Locked'");
    EXPECT_EQ(capture.Messages(), expected) << capture.Console();
    // The entries must also point at this mesh by instance ID, not just name it in their text.
    for (const CapturedLogEntry& entry : capture.Entries())
        EXPECT_EQ(entry.instanceID, mesh->GetInstanceID()) << entry.message;
    // Two vertices were set above, so a count of zero shows that the managed case emptied the
    // mesh.
    EXPECT_EQ(mesh->GetVertexCount(), 0u) << "Clear needs no readability";
    DestroyObject(mesh);
}
} // namespace
