#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"

namespace
{
// Declarations cached by the vertex formats belong to the device that made them: each test's
// device starts and ends with none.
class MeshRendererOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { GetMeshVertexFormatManager().ForgetVertexDeclarations(); }
    void TearDown() override
    {
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        GLESDrawTest::TearDown();
    }
};
} // namespace

// The program reads a colour the mesh does not have: the device's default stream feeds it white.
TEST_P(MeshRendererOnMesa, AMeshWithoutColoursDrawsWhiteWhereItCovers)
{
    StartDrawing(GetParam());
    MakeProgram(ColorProgramText(GetParam() == 3, false));
    BindLastProgram();

    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f corners[4] = {Vector3f(-1, -1, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(-1, 1, 0)};
    mesh->SetVertices(corners, 4);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(quad, 6, 0));
    auto* renderer = static_cast<MeshRenderer*>(CreateObjectOfClass(kClassMeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));

    renderer->Render(0, *LastOutput().channels);

    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(PixelAt(pixels, m_Size, 2, 8), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, m_Size, 6, 1), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, m_Size, 12, 8), (std::vector<uint8_t>{0, 0, 0, 255}));
    DestroyObject(renderer);
    DestroyObject(mesh);
}

INSTANTIATE_TEST_SUITE_P(GLES, MeshRendererOnMesa, testing::Values(2, 3));
