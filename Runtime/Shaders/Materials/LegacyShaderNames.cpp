/*
 * Translates a built-in shader's old name to its new one with two tables: names that only gained a
 * prefix, and names paired with a full replacement. Lookup compares whole strings, case included,
 * tries the prefix table first and gives nullptr for an unknown name. The pointers it returns stay
 * valid for the life of the process, since they lead either to string literals or to strings that
 * are built once and never freed.
 */
#include <cstring>
#include <string>
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
// One row of kRenamed. Both members point to string literals, so newName can be handed out without
// a copy.
struct LegacyShaderName
{
    const char* oldName;
    const char* newName;
};

// The first 38 moved under "Legacy Shaders/" with their names unchanged.
const char* const kMovedToLegacy[] = {
    "Diffuse", "Bumped Specular", "Bumped Diffuse", "VertexLit", "Parallax Specular", "Parallax Diffuse", "Specular", "Diffuse Detail",
    "Decal", "Reflective/Bumped Diffuse", "Reflective/VertexLit", "Reflective/Parallax Specular", "Reflective/Parallax Diffuse",
    "Reflective/Specular", "Reflective/Diffuse", "Reflective/Bumped VertexLit", "Reflective/Bumped Specular", "Reflective/Bumped Unlit",
    "Self-Illumin/Bumped Diffuse", "Self-Illumin/Parallax Specular", "Self-Illumin/Parallax Diffuse", "Self-Illumin/Specular",
    "Self-Illumin/Diffuse", "Self-Illumin/Bumped Specular", "Self-Illumin/VertexLit", "Transparent/Bumped Diffuse", "Transparent/VertexLit",
    "Transparent/Parallax Specular", "Transparent/Parallax Diffuse", "Transparent/Specular", "Transparent/Diffuse",
    "Transparent/Bumped Specular", "Transparent/Cutout/VertexLit", "Transparent/Cutout/Soft Edge Unlit", "Transparent/Cutout/Specular",
    "Transparent/Cutout/Diffuse", "Transparent/Cutout/Bumped Specular", "Transparent/Cutout/Bumped Diffuse"};

// The leading spaces belong to the old names: " Diffuse" is found here, "Diffuse" in the table
// above. Several old names may share one new name, as "Lightmapped/Glossy" and
// "Lightmapped/Specular" do. A result is not looked up again, so newName must be the final name,
// and an old name listed in both tables would take its result from kMovedToLegacy.
const LegacyShaderName kRenamed[] = {
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};

// Builds the prefixed strings on the first call, index for index with kMovedToLegacy: entry 0,
// "Diffuse", becomes "Legacy Shaders/Diffuse". Later calls return the same array.
const std::string* MovedNames()
{
    // A local static is initialised once even if several threads arrive together, so the array is
    // never built twice.
    static const std::string* names = [] {
        // The array is not deleted, because callers keep c_str() pointers into it; this also holds
        // while other statics are destroyed at exit.
        std::string* built = new std::string[std::size(kMovedToLegacy)];
        for (size_t i = 0; i < std::size(kMovedToLegacy); ++i)
            built[i] = std::string("Legacy Shaders/") + kMovedToLegacy[i];
        return built;
    }();
    return names;
}
}

const char* FindLegacyShaderName(const std::string& oldName)
{
    // The index found in one table selects the string in the other, so both must keep the same
    // order and length.
    for (size_t i = 0; i < std::size(kMovedToLegacy); ++i)
        if (oldName == kMovedToLegacy[i])
            return MovedNames()[i].c_str();
    for (const LegacyShaderName& entry : kRenamed)
        if (oldName == entry.oldName)
            return entry.newName;
    // A name that is already new, such as "Legacy Shaders/Diffuse", also ends here, so nullptr
    // means that there is nothing to translate.
    return nullptr;
}

int GetLegacyShaderNameCount()
{
    // Counts old names, not distinct new ones: 38 moved and 40 renamed give 78.
    return static_cast<int>(std::size(kMovedToLegacy) + std::size(kRenamed));
}
