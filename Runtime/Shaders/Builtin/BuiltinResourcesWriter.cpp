/*
 * Makes the built-in objects and adds them to an object set, each under the local ID that the
 * resource table holds for its class and name. AddTo runs in a needed order: the shaders come
 * first because the sprite material and the font's material are built on two of them, then the
 * meshes, and the font last. New objects are handed to WriterObjects as they are made, and the
 * struct's own members only point at them. A missing table row, shader text or font file ends the
 * run with a message and false, and whatever was added before stays in the set.
 */
#include "Runtime/Shaders/Builtin/BuiltinResourcesWriter.h"
#include <cstring>
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"
#include "Runtime/Shaders/Builtin/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// The built-in resources, by the names the engine asks for.
constexpr const char* kBuiltinShaderFiles[] = {"Internal-ErrorShader.shader", "Internal-Clear.shader", "Internal-Colored.shader",
                                               "Sprites-Default.shader", "Font.shader", "Internal-GUITextureClip.shader",
                                               "Internal-GUITextureClipText.shader", "Internal-GUITexture.shader"};
constexpr const char* kBuiltinSpriteMaterial = "Sprites-Default.mat";
// The built-in font, its texture and its material share one name; DejaVu Sans stands behind it.
constexpr const char* kBuiltinFontName = "Arial.ttf";
constexpr const char* kBuiltinFontFamily = "DejaVu Sans";
constexpr int kBuiltinFontSize = 16;

} // namespace

Shader* MakeBuiltinShader(const char* fileName)
{
    const char* text = FindBuiltinShaderText(fileName);
    if (text == nullptr)
    {
        PrintfConsole("No built-in shader text %s\n", fileName);
        return nullptr;
    }
    auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->Reset();
    if (!shader->SetTextAndParse(text))
    {
        PrintfConsole("The shader text %s does not parse\n", fileName);
        // Nobody else holds the shader yet, so it must be destroyed here when parsing fails.
        DestroyObject(shader);
        return nullptr;
    }
    return shader;
}

// The local ID the engine's table gives the built-in resource; 0 when it has no such row.
int64_t BuiltinResourceLocalID(const BuiltinResourceManager& table, int classID, const char* name)
{
    // Class and name must both match: the font, its texture and its material share one name and
    // differ only in class. The comparison is exact, including case and file ending.
    for (const BuiltinResourceEntry& entry : table.GetEntries())
        if (entry.classID == classID && std::strcmp(entry.name, name) == 0)
            return entry.localID;
    return 0;
}

bool BuiltinResources::AddTo(ObjectSetWriter& set, WriterObjects& objects)
{
    // A table of this call's own, filled before the first lookup; without its rows each lookup
    // would give 0.
    BuiltinResourceManager table;
    table.RegisterBuiltinResources();
    Shader* spriteShader = nullptr;
    Shader* fontShader = nullptr;
    for (const char* fileName : kBuiltinShaderFiles)
    {
        const int64_t localID = BuiltinResourceLocalID(table, kClassShader, fileName);
        Shader* shader = objects.Keep(MakeBuiltinShader(fileName));
        // An ID of 0 means that the table has no row, so an object is not added under it.
        if (localID == 0 || shader == nullptr)
        {
            PrintfConsole("No built-in shader %s\n", fileName);
            return false;
        }
        set.Add(localID, *shader);
        // These two names must stay in kBuiltinShaderFiles, spelled the same; otherwise the
        // pointers stay null and the materials below are made without their shader.
        if (std::strcmp(fileName, "Sprites-Default.shader") == 0)
            spriteShader = shader;
        if (std::strcmp(fileName, "Font.shader") == 0)
            fontShader = shader;
    }
    spriteMaterialLocalID = BuiltinResourceLocalID(table, kClassMaterial, kBuiltinSpriteMaterial);
    spriteMaterial = objects.Keep(Orlen::Material::CreateMaterial(spriteShader, 0));
    if (spriteMaterialLocalID == 0 || spriteMaterial == nullptr)
    {
        PrintfConsole("No built-in material %s\n", kBuiltinSpriteMaterial);
        return false;
    }
    // The object's own name has no ending, whereas the table's key is "Sprites-Default.mat".
    spriteMaterial->SetName("Sprites-Default");
    set.Add(spriteMaterialLocalID, *spriteMaterial);
    for (const char* const* name = kBuiltinMeshNames; *name != nullptr; ++name)
    {
        const int64_t meshID = BuiltinResourceLocalID(table, kClassMesh, *name);
        Mesh* mesh = objects.Keep(MakeBuiltinMesh(*name));
        if (meshID == 0 || mesh == nullptr)
        {
            PrintfConsole("No built-in mesh %s\n", *name);
            return false;
        }
        set.Add(meshID, *mesh);
        // Appends without clearing, so a second AddTo on the same struct would list the meshes
        // twice.
        meshes.push_back(mesh);
    }
    return AddBuiltinFont(table, set, objects, fontShader);
}

bool BuiltinResources::AddBuiltinFont(const BuiltinResourceManager& table, ObjectSetWriter& set, WriterObjects& objects, Shader* shader)
{
    plat::InstalledFont installed;
    std::string data;
    if (plat::MatchInstalledFont(kBuiltinFontFamily, false, false, installed))
        ReadStringFromFile(&data, installed.path.c_str());
    // One check covers both failures: no matching font leaves the string empty, and so does a file
    // that yields no data.
    if (data.empty())
    {
        PrintfConsole("No installed %s for the built-in font\n", kBuiltinFontFamily);
        return false;
    }
    // The texture is made first, then the material that refers to it, then the font that refers to
    // both.
    Texture2D* texture = objects.Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    texture->Reset();
    texture->SetName(kBuiltinFontName);
    texture->InitTexture(256, 256, kTextureFormatAlpha8, 0, 1, -1, 0);
    Orlen::Material* material = objects.Keep(Orlen::Material::CreateMaterial(shader, 0));
    material->SetName(kBuiltinFontName);
    material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
    font = objects.Keep(static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemBaseObject, kCreateObjectDefault)));
    font->Reset();
    font->SetName(kBuiltinFontName);
    font->SetConvertCase(Font::kDynamicFontConvertCase);
    font->SetFontSize(kBuiltinFontSize);
    // The font goes by "Arial" although its data comes from the DejaVu Sans file.
    font->SetFontNames({"Arial"});
    // Passes the bytes of the whole file, so the font object carries its own data and does not
    // refer to the path it was read from.
    font->SetFontData(data.data(), data.size());
    font->SetTextureReference(PPtr<Texture>(texture));
    font->SetDefaultMaterial(PPtr<Orlen::Material>(material));
    // All three IDs are looked up before the first Add, so a missing row leaves none of the three
    // in the set and fontLocalID unchanged.
    const int64_t fontID = BuiltinResourceLocalID(table, kClassFont, kBuiltinFontName);
    const int64_t textureID = BuiltinResourceLocalID(table, kClassTexture2D, kBuiltinFontName);
    const int64_t materialID = BuiltinResourceLocalID(table, kClassMaterial, kBuiltinFontName);
    if (fontID == 0 || textureID == 0 || materialID == 0)
    {
        PrintfConsole("No built-in rows for %s\n", kBuiltinFontName);
        return false;
    }
    set.Add(fontID, *font);
    fontLocalID = fontID;
    set.Add(textureID, *texture);
    set.Add(materialID, *material);
    return true;
}
