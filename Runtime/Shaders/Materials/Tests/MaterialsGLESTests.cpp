/*
 * Draws on an OpenGL ES device, once as version 2 and once as version 3, and reads pixels back to
 * check materials, shader warm-up and the restore after a lost context. A shader text is built
 * with a program for both versions, a material's SetPass applies the pass and returns its
 * channels, and the draw helpers take those channels and answer with the centre pixel. The
 * lost-context tests draw or upload first, install the resource restorer, lose the context, and
 * then compare what the device restored. The restorer and the accepted program kinds are set
 * outside the fixture, so they have to be taken back.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/DeviceResourceRestorer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderVariantCollection.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestObjects.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// One GLSL text of both stages painting the uniform colour.
std::string TintProgram(bool es3, const char* colour = "_Tint")
{
    // The name doubles as the shader property's name, so a material's value for "_Tint" reaches
    // the program through this uniform. Only the fragment section declares it, as the vertex stage
    // does not read it.
    const std::string uniform = std::string("uniform lowp vec4 ") + colour + ";\n";
    if (es3)
        return "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }\n#endif\n"
               "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\n" + uniform + "out lowp vec4 o;\nvoid main() { o = " + colour + "; }\n#endif\n";
    // GLSL ES 3.00 has no attribute and no gl_FragColor, so one body cannot serve both versions.
    return "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }\n#endif\n"
           "#ifdef FRAGMENT\nprecision mediump float;\n" + uniform + "void main() { gl_FragColor = " + colour + "; }\n#endif\n";
}

// Both program kinds in each stage, the newer first: a device takes the first one it can run.
std::string BothKindsPass()
{
    // Each text holds both stages behind VERTEX and FRAGMENT, so the same string goes under "vp"
    // and under "fp".
    std::string stages;
    for (const char* stage : {"vp", "fp"})
        stages += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + TintProgram(true) + "\" } SubProgram \"gles\" { \"" +
                  TintProgram(false) + "\" } } ";
    // This state lets a quad show whatever its winding and whatever depth an earlier draw left
    // behind.
    return "Pass { Cull Off ZTest Always ZWrite Off " + stages + "}";
}

// The array has static lifetime, so the pointer handed over in SetUp stays good until TearDown
// replaces it. The count passed along must match the entries.
const char* const kAcceptedFragments[] = {"gles"};

// The parameter is the OpenGL ES major version. GLESDrawTest supplies the device, its glue and the
// render target; MaterialTestObjects holds what a test makes.
class MaterialsOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>, protected MaterialTestObjects
{
protected:
    // The device and the accepted program kinds come before the error shader, because its text is
    // parsed at once with both in force.
    void SetUp() override
    {
        StartDrawing(GetParam());
        Pipeform::SetAcceptedGLESProgramFragments(kAcceptedFragments, 1);
        // The error shader has one program in each stage, so the version picks the text. Its
        // default (1, 0, 1, 1) reads back as 255, 0, 255, 255. With a property name of its own, it
        // is not recoloured by a material's _Tint, so magenta shows that the error shader drew.
        InstallErrorShader("Shader \"Hidden/InternalErrorShader\" { Properties { _ErrorTint (\"e\", Color) = (1, 0, 1, 1) } "
                                   "SubShader { Pass { Cull Off ZTest Always ZWrite Off Program \"vp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") +
                                   "\" } } Program \"fp\" { SubProgram { \"" + TintProgram(GetParam() == 3, "_ErrorTint") + "\" } } } } }");
    }
    // The objects and vertex declarations still need the device, so the base's TearDown comes
    // last.
    void TearDown() override
    {
        ReleaseObjects();
        // The meshes' declarations belong to this test's device.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    // Answers four bytes, red first. Arguments are evaluated before the body runs, so in
    // DrawQuad(material->SetPass(0)) the pass is already applied when the clear and the draw
    // happen.
    std::vector<uint8_t> DrawQuad(const ChannelBindingMap* channels)
    {
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        m_Device->ImmediateBegin(kPrimitiveQuads, channels);
        // The vertex programs copy xyz and set w to 1, so these are clip-space corners and the
        // quad fills the target.
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
            m_Device->ImmediateVertex(corner.first, corner.second, 0.0f);
        m_Device->ImmediateEnd();
        return PixelAt(ReadTarget(), m_Size, m_Size / 2, m_Size / 2);
    }
    // The centre pixel after the mesh's first sub-mesh was drawn with the pass's channels.
    std::vector<uint8_t> DrawMesh(Mesh& mesh, const ChannelBindingMap* channels)
    {
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        MeshBuffers buffers;
        // An empty result never equals a four-byte colour, so a missing pass or missing buffers
        // fails the caller's comparison instead of reaching the draw.
        if (channels == nullptr || !mesh.GetDrawBuffers(buffers, channels->GetChannelMask(), nullptr, 0))
            return {};
        const DrawBuffersRange range = mesh.GetSubMeshDrawRange(0, false);
        m_Device->DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, int(buffers.vertexStreamCount), &range, 1, buffers.vertexDecl, channels);
        return PixelAt(ReadTarget(), m_Size, m_Size / 2, m_Size / 2);
    }
    // Loses the context; the shell fills buffers of its own in the new one (so that they take the
    // names the old buffers had) before the device restores. Answers the shell's buffer names.
    std::vector<GLuint> LoseContextAndRestore(size_t shellBufferCount)
    {
        // The target belongs to the old context, so it is destroyed while that context still
        // works.
        m_Device->DestroyRenderSurface(m_Target);
        m_Target = nullptr;
        LoseContext();
        std::vector<GLuint> shellBuffers(shellBufferCount);
        // This counts on GL handing out the lowest free names: with old names 3 and 5 the caller
        // asks for 5 buffers, and 1 to 5 cover both. A count of 0 generates nothing.
        GLES_CALL(Api(), glGenBuffers)(GLsizei(shellBuffers.size()), shellBuffers.data());
        const uint8_t bytes[16] = {};
        for (GLuint buffer : shellBuffers)
        {
            // A generated name becomes a buffer object only once it is bound, and the data gives
            // it a store that can be written to later.
            GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, buffer);
            GLES_CALL(Api(), glBufferData)(GL_ARRAY_BUFFER, sizeof(bytes), bytes, GL_STATIC_DRAW);
        }
        GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, 0);
        EXPECT_TRUE(m_Glue->contextLost);
        // The restore happens in this call, so a caller has to install its restorer beforehand.
        EXPECT_TRUE(m_Device->HandleInvalidState());
        // The old target was destroyed above, so a new colour surface is bound, without a depth
        // surface, and given a viewport and a raster state before the next draw.
        m_Target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), m_Size, m_Size, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Target, nullptr));
        m_Device->SetViewport(RectInt(0, 0, m_Size, m_Size));
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        return shellBuffers;
    }
    // The GL name of a mesh buffer; 0 when it holds none.
    template<class Buffer>
    static GLuint NameOf(Buffer* buffer)
    {
        // The cast is valid only because this device's mesh buffers are DrawBufferGLES objects. GL
        // never names a buffer object 0, so 0 can stand for a null buffer as well as for one
        // without data.
        const DataBufferGLES* data = buffer != nullptr ? static_cast<DrawBufferGLES<Buffer>*>(buffer)->GetDataBuffer() : nullptr;
        return data != nullptr ? data->GetName() : 0;
    }
};

// A quad over the whole target as two indexed triangles.
Mesh* MakeScreenQuadMesh()
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f corners[] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    mesh->SetVertices(corners, 4);
    // The triangles share the edge from 0 to 2, which crosses the centre where the tests read. GL
    // gives a pixel on a shared edge to exactly one of them, so there is no gap.
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 6, 0);
    mesh->UploadChangedGeometry();
    return mesh;
}
}

TEST_P(MaterialsOnMesa, ApplyPassAndAQuadShowTheMaterialsColour)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 0, 1, 1) } SubShader { " + BothKindsPass() + " } }");
    ASSERT_TRUE(shader->IsSupported());
    // The device keeps the program kinds it can run: both on OpenGL ES 3, the older one on 2.
    const Pipeform::Pass& pass = *shader->GetParsedShader()->subShaders[0]->passes[0];
    ASSERT_NE(pass.state.GetProgram(1), nullptr);
    EXPECT_EQ(pass.state.GetProgram(1)->GetSubProgramCount(), GetParam() == 3 ? 2u : 1u);

    Orlen::Material* material = MakeMaterial(shader);
    const int32_t tint = FastPropertyName::Init("_Tint");
    // Nothing is set on the material yet, so the default (0, 0, 1, 1) arrives as 0, 0, 255, 255.
    // Each SetColor below is followed by a new SetPass, which hands the changed value to the
    // device.
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 0, 255, 255}));
    material->SetColor(tint, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 255, 0, 255}));
    material->SetColor(tint, ColorRGBAf{1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{255, 255, 0, 255}));
    // This switches waiting shaders to the error shader; the tinted one must not be among them.
    Shader::FinalizePendingShaders();
    EXPECT_TRUE(shader->IsSupported());
}

// Of the five variants listed, two draw. Two pass types that match no pass and a variant under a
// null shader are passed over without a draw.
TEST_P(MaterialsOnMesa, WarmUpDrawsEveryListedVariantOnceAndPutsTheDeviceStateBack)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 0, 1, 1) } SubShader { " + BothKindsPass() + " } }");
    Shader* empty = MakeShader("Shader \"Empty\" { }");
    ShaderVariantCollection collection;
    ShaderVariantCollection::Variant always;
    ShaderVariantCollection::Variant shadowCaster;
    shadowCaster.passType = Pipeform::kLightModeShadowCaster; // the shader has no such pass
    ShaderVariantCollection::Variant outOfRange;
    outOfRange.passType = 12;
    collection.shaders[PPtr<Shader>(shader)] = {always, shadowCaster, outOfRange};
    collection.shaders[PPtr<Shader>(empty)] = {always};
    collection.shaders[PPtr<Shader>()] = {always};

    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    // A projection unlike the identity, so a matrix left behind by the warm-up would show in the
    // byte comparison below.
    m_Device->SetProjectionMatrix(projection);
    const ShaderKeywordSet keywords = Pipeform::GetGlobalShaderState().keywords;
    const int drawsBefore = m_Device->GetFrameStats().Draws().drawCalls;
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_TRUE(collection.IsWarmedUp());
    // The tinted shader's first variant and the empty shader, which runs as the error shader.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, drawsBefore + 2);
    EXPECT_EQ(std::memcmp(&m_Device->GetProjectionMatrix(), &projection, sizeof(projection)), 0);
    EXPECT_TRUE(Pipeform::GetGlobalShaderState().keywords == keywords);
    ShaderVariantCollection::WarmUp(collection);
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, drawsBefore + 2) << "a collection is warmed up once";

    ShaderVariantCollection none;
    ShaderVariantCollection::WarmUp(none);
    EXPECT_TRUE(none.IsWarmedUp());
}

// Two textures of different colours go through two losses, so swapped names or a deleted texture
// would show in the pixels read back.
TEST_P(MaterialsOnMesa, AfterALostContextTexturesComeBackWithTheirPixelsAndShadersDrawAgain)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 1, 0, 1) } SubShader { " + BothKindsPass() + " } }");
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    ASSERT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{0, 255, 0, 255}));

    const ColorRGBAf colours[] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
    Texture2D* textures[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        textures[i] = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
        m_Objects.push_back(textures[i]);
        textures[i]->InitTexture(2, 2, kTextureFormatRGBA32, 0, 1, -1, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                textures[i]->SetPixel(0, x, y, colours[i]);
    }
    InstallDeviceResourceRestorer();
    // Both orders of the old names: whichever order the restore walks the textures in, in one of
    // them a texture whose old name an earlier one was just given would, were old names deleted
    // in the new context, delete that texture.
    int losses = 0;
    for (const int firstNamed : {0, 1})
    {
        // Unloading both frees their names, so the order of the two Apply calls alone decides
        // which texture gets the lower one.
        for (Texture2D* texture : textures)
            texture->UnloadFromGfxDevice(true);
        textures[firstNamed]->Apply(false, false);
        textures[1 - firstNamed]->Apply(false, false);
        const uint32_t lowestOldName = FindTextureEntryGLES(textures[firstNamed]->GetTextureID())->name;
        // The round depends on neighbouring names, such as 3 and 4; other numbering stops the test
        // here.
        ASSERT_EQ(FindTextureEntryGLES(textures[1 - firstNamed]->GetTextureID())->name, lowestOldName + 1);

        m_Device->DestroyRenderSurface(m_Target);
        m_Target = nullptr;
        LoseContext();
        // The shell makes its own objects in the new context first, so the restore's names start
        // where the old ones did.
        std::vector<GLuint> shellNames(lowestOldName - 1);
        // With a lowest old name of 3 the shell takes 1 and 2, so the first texture restored gets
        // 3 again. With 1 there is nothing to generate.
        if (!shellNames.empty())
            GLES_CALL(Api(), glGenTextures)(GLsizei(shellNames.size()), shellNames.data());
        ASSERT_TRUE(m_Glue->contextLost);
        ASSERT_TRUE(m_Device->HandleInvalidState());
        EXPECT_FALSE(m_Glue->contextLost);
        EXPECT_EQ(m_Glue->blitterForgotten, ++losses);

        // The entries are looked up again because the texture ID outlives the loss while the GL
        // name behind it can change.
        const TextureEntryGLES* entries[2] = {FindTextureEntryGLES(textures[0]->GetTextureID()), FindTextureEntryGLES(textures[1]->GetTextureID())};
        ASSERT_TRUE(entries[0] != nullptr && entries[1] != nullptr);
        EXPECT_NE(entries[0]->name, entries[1]->name) << firstNamed;
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_NE(entries[i]->name, 0u);
            std::vector<uint8_t> expected;
            // Four texels of four bytes: red gives 255, 0, 0, 255 four times. The channels are 0
            // or 1, so the conversion is exact.
            for (int texel = 0; texel < 4; ++texel)
                expected.insert(expected.end(), {uint8_t(colours[i].r * 255.0f), uint8_t(colours[i].g * 255.0f), uint8_t(colours[i].b * 255.0f), 255});
            EXPECT_EQ(ReadTexturePixels(entries[i]->name, 2, 2), expected) << "texture " << i << ", first named " << firstNamed;
        }

        // The shader's programs were built again in the new context: the material draws its colour.
        m_Target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), m_Size, m_Size, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(m_Target, nullptr));
        m_Device->SetViewport(RectInt(0, 0, m_Size, m_Size));
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        // Magenta in the first round and cyan in the second, neither being the default green, so
        // an old colour cannot pass. Blue and alpha are 1 in both, hence the fixed 255, 255 below.
        const ColorRGBAf tint = firstNamed == 0 ? ColorRGBAf{1.0f, 0.0f, 1.0f, 1.0f} : ColorRGBAf{0.0f, 1.0f, 1.0f, 1.0f};
        material->SetColor(FastPropertyName::Init("_Tint"), tint);
        EXPECT_EQ(DrawQuad(material->SetPass(0)), (std::vector<uint8_t>{uint8_t(tint.r * 255.0f), uint8_t(tint.g * 255.0f), 255, 255}));
    }
    SetIGfxDeviceResourceRestorer(nullptr);
}

TEST_P(MaterialsOnMesa, AfterALostContextMeshesDrawFromFreshBuffersAndLeaveTheShellsAlone)
{
    Shader* shader = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 0, 1, 1) } SubShader { " + BothKindsPass() + " } }");
    Orlen::Material* material = MakeMaterial(shader);
    Mesh* mesh = Keep(MakeScreenQuadMesh());
    ASSERT_EQ(DrawMesh(*mesh, material->SetPass(0)), (std::vector<uint8_t>{0, 0, 255, 255}));
    // Taken before the loss, since the mesh holds other names afterwards. A zero here would leave
    // nothing to compare.
    const GLuint oldNames[] = {NameOf(mesh->GetDeviceIndexBuffer()), NameOf(mesh->GetDeviceVertexStream(0).buffer)};
    ASSERT_NE(oldNames[0], 0u);
    ASSERT_NE(oldNames[1], 0u);

    InstallDeviceResourceRestorer();
    const std::vector<GLuint> shellBuffers = LoseContextAndRestore(std::max(oldNames[0], oldNames[1]));
    // The old names are the shell's buffers now: each still holds its bytes (a deleted one would
    // come back empty when bound, refusing the write), and the mesh holds new names.
    while (GLES_CALL(Api(), glGetError)() != GL_NO_ERROR)
    {
    }
    const uint8_t bytes[16] = {};
    for (GLuint buffer : shellBuffers)
    {
        GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, buffer);
        GLES_CALL(Api(), glBufferSubData)(GL_ARRAY_BUFFER, 0, sizeof(bytes), bytes);
        // Earlier errors were read off above, so one seen here belongs to this buffer's write.
        EXPECT_EQ(GLES_CALL(Api(), glGetError)(), GLenum(GL_NO_ERROR)) << "shell buffer " << buffer;
    }
    GLES_CALL(Api(), glBindBuffer)(GL_ARRAY_BUFFER, 0);
    // The loop bound buffers without going through the device, so what the device remembers of its
    // bindings no longer holds.
    m_Device->InvalidateState();
    const GLuint newNames[] = {NameOf(mesh->GetDeviceIndexBuffer()), NameOf(mesh->GetDeviceVertexStream(0).buffer)};
    for (GLuint name : newNames)
    {
        EXPECT_NE(name, 0u);
        EXPECT_EQ(std::find(shellBuffers.begin(), shellBuffers.end(), name), shellBuffers.end()) << name;
    }
    EXPECT_EQ(DrawMesh(*mesh, material->SetPass(0)), (std::vector<uint8_t>{0, 0, 255, 255}));
    material->SetColor(FastPropertyName::Init("_Tint"), ColorRGBAf{1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(DrawMesh(*mesh, material->SetPass(0)), (std::vector<uint8_t>{255, 255, 0, 255}));
    SetIGfxDeviceResourceRestorer(nullptr);
}

// A shader without sub-shaders runs on the error shader's parsed form, which it shares. The
// restore builds that form anew, so every shader on it has to move along or it would keep pointing
// at the old one.
TEST_P(MaterialsOnMesa, AfterALostContextShadersOnTheErrorShaderDrawItsColourAgain)
{
    Shader* broken = nullptr;
    {
        LogCapture log;
        broken = MakeShader("Shader \"Empty\" { }");
    }
    ASSERT_FALSE(broken->IsSupported());
    Orlen::Material* material = MakeMaterial(broken);
    Mesh* mesh = Keep(MakeScreenQuadMesh());
    const std::vector<uint8_t> magenta{255, 0, 255, 255};
    ASSERT_EQ(DrawMesh(*mesh, material->SetPass(0)), magenta);
    // Kept to compare addresses only; it must not be read through once the form has been replaced.
    const Pipeform::ParsedShader* oldErrorForm = Shader::GetSharedErrorParsedShader();

    InstallDeviceResourceRestorer();
    {
        LogCapture log;
        LoseContextAndRestore(0);
        EXPECT_NE(log.Console().find("Unsupported: 'Empty' - Setting to default shader.\n"), std::string::npos)
            << "the reload parsed the broken shader again";
    }
    // The error shader was built again: the broken shader, still on it, uses the new form.
    EXPECT_NE(Shader::GetSharedErrorParsedShader(), oldErrorForm);
    EXPECT_EQ(m_ErrorShader->GetParsedShader(), Shader::GetSharedErrorParsedShader());
    EXPECT_EQ(broken->GetParsedShader(), Shader::GetSharedErrorParsedShader());
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(DrawMesh(*mesh, material->SetPass(0)), magenta);
    // A shader switched to the error shader later takes the new form.
    Shader* tinted = MakeShader("Shader \"Tinted\" { Properties { _Tint (\"t\", Color) = (0, 1, 0, 1) } SubShader { " + BothKindsPass() + " } }");
    // The tinted shader can run and its default is green, so magenta can only come from the
    // switch. Queueing marks it, and FinalizePendingShaders carries the switch out.
    Shader::QueueForErrorShader(tinted);
    Shader::FinalizePendingShaders();
    EXPECT_EQ(DrawMesh(*mesh, MakeMaterial(tinted)->SetPass(0)), magenta);
    SetIGfxDeviceResourceRestorer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, MaterialsOnMesa, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 3 ? std::string("GLES3") : std::string("GLES2");
});
