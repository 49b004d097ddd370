/*
 * Pins down which mesh references the filter and the mesh renderer write to their stored form. It
 * compares the described field tree of each object with expected lines, then writes a renderer,
 * reads it into a second one and writes that again to compare the bytes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// T must provide kClassID, and the cast relies on that ID creating an object of exactly that
// class.
template<class T>
T* NewComponent()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The lines of the tree that describe the named field at depth 1.
std::vector<std::string> FieldLines(const std::vector<std::string>& tree, const std::string& field)
{
    // The prefix ends in a space, so searching for m_Mesh does not also match a longer name that
    // starts the same way.
    std::vector<std::string> lines;
    for (const std::string& line : tree)
        if (line.rfind("1 " + field + " ", 0) == 0)
            lines.push_back(line);
    return lines;
}
} // namespace

TEST(MeshFilterStoredForm, TheFilterStoresItsMeshAsADependencyAndTheRendererItsExtraStreams)
{
    auto* filter = NewComponent<MeshFilter>();
    const std::vector<std::string> filterTree = DescribeObjectTree(*filter);
    EXPECT_EQ(FieldLines(filterTree, "m_Mesh"), std::vector<std::string>{"1 m_Mesh PPtr<Mesh> 12 0x800 v1"});
    // The tree ends with a line at depth 2, a child of the pointer field, so no depth 1 field
    // follows it.
    EXPECT_EQ(filterTree.back().rfind("2 ", 0), 0u) << "m_Mesh is the last field";

    auto* renderer = NewComponent<MeshRenderer>();
    const std::vector<std::string> rendererTree = DescribeObjectTree(*renderer);
    EXPECT_EQ(FieldLines(rendererTree, "m_AdditionalVertexStreams"),
              std::vector<std::string>{"1 m_AdditionalVertexStreams PPtr<Mesh> 12 0x1 v1"});
    ASSERT_EQ(FieldLines(rendererTree, "m_Materials").size(), 1u) << "the renderer's fields come first";
    EXPECT_TRUE(FieldLines(rendererTree, "m_Mesh").empty()) << "the handed-over mesh is not stored";

    // A non-zero ID makes the round trip carry a real value; a lost field would otherwise go
    // unnoticed.
    renderer->SetAdditionalVertexStreams(PPtr<Mesh>(1234));
    const std::vector<uint8_t> bytes = WriteObjectStream(*renderer);
    auto* copy = NewComponent<MeshRenderer>();
    // The read must consume the whole stream, which shows that both directions agree on the
    // layout.
    EXPECT_EQ(ReadObjectStream<LinearRead>(*copy, bytes), bytes.size());
    const std::vector<uint8_t> again = WriteObjectStream(*copy);
    EXPECT_EQ(again, bytes);
    DestroyObject(copy);
    DestroyObject(renderer);
    DestroyObject(filter);
}
