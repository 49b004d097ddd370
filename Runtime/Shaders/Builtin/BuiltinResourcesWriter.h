#pragma once
#include <cstdint>
#include <vector>
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/WriterObjects.h"

class BuiltinResourceManager;
class Font;
class Mesh;
class Shader;
namespace Orlen
{
class Material;
}

// The engine's built-in resources as the content builder writes them into their file: the shaders
// the engine asks for by name, the default sprite material, the built-in meshes and the built-in
// font, each under the local ID the engine's table (BuiltinResourceManager) gives its name. Only
// programs that write bundles link this; the player reads the file.

// The file's name in a bundle's data folder, and the name scene files give it as an external (the
// player maps that name to the data folder).
inline constexpr const char* kBuiltinResourcesFile = "orlen default resources";
inline constexpr const char* kBuiltinResourcesExternal = "library/orlen default resources";

// The shader of the embedded built-in text of that file name ("Standard.shader"), parsed; a fresh
// object, or null after printing why (no such text, or it does not parse).
Shader* MakeBuiltinShader(const char* fileName);
// The local ID the engine's table gives the built-in resource; 0 when it has no such row.
int64_t BuiltinResourceLocalID(const BuiltinResourceManager& table, int classID, const char* name);

struct BuiltinResources
{
    Orlen::Material* spriteMaterial = nullptr;
    int64_t spriteMaterialLocalID = 0;

    // The font texts use by default (the built-in "Arial.ttf") and its local ID.
    Font* font = nullptr;
    int64_t fontLocalID = 0;

    // The built-in meshes (their geometry goes into big-endian files byte-swapped).
    std::vector<Mesh*> meshes;

    // Makes every built-in object (kept by `objects`) and adds it to the set; false after printing
    // what is missing.
    bool AddTo(ObjectSetWriter& set, WriterObjects& objects);

private:
    // A dynamic font carrying the DejaVu Sans file, with its glyph texture and a material of the
    // font shader over it.
    bool AddBuiltinFont(const BuiltinResourceManager& table, ObjectSetWriter& set, WriterObjects& objects, Shader* shader);
};
