/*
 * Lists the engine's own assets as constant rows and turns them into the lookup table of
 * BuiltinResourceManager. Registration names the resource file, hands the rows to RegisterResource
 * one by one and then sorts the entries by name and class ID. The steps depend on their order: an
 * instance ID is reserved against the file name, and lookups rely on the sort. A local ID has to
 * match the object's ID in the data file, or the name leads to another object or to none.
 */
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include <algorithm>
#include <cstring>
#include "common/runtime/ClassIDs.gen.h"

namespace
{
// Holds what is known before the program runs. The instance ID exists only after registration, so
// the entries of the table are a type of their own.
struct BuiltinResourceRow
{
    int64_t localID;
    int classID;
    // A string literal, so an entry can keep the bare pointer for the life of the process.
    const char* name;
};

// The rows in registration order. A name may stand for several classes ("Arial.ttf" is a
// material, a font and a texture); the pair identifies a row.
const BuiltinResourceRow kBuiltinResourceRows[] = {
    {BuiltinResourceManager::kErrorShaderLocalID, kClassShader, "Internal-ErrorShader.shader"},
    {62, kClassShader, "Camera-DepthNormalTexture.shader"},
    {64, kClassShader, "Internal-PrePassCollectShadows.shader"},
    {65, kClassShader, "Internal-CombineDepthNormals.shader"},
    {66, kClassShader, "Internal-BlitCopy.shader"},
    {68, kClassShader, "Internal-Clear.shader"},
    {69, kClassShader, "Internal-Colored.shader"},
    {70, kClassShader, "Internal-SplashShadowCaster.shader"},
    {71, kClassShader, "Internal-SplashShadowBlur.shader"},
    {72, kClassShader, "Internal-SplashShadowReceiver.shader"},
    {73, kClassShader, "Internal-SplashShadowReceiverSimple.shader"},
    {102, kClassShader, "Internal-Flare.shader"},
    {105, kClassShader, "Internal-Halo.shader"},
    {111, kClassShader, "Internal-BlitScaleCopy.shader"},
    {10001, kClassTexture2D, "Soft.psd"},
    {9000, kClassShader, "Internal-GUITextureClip.shader"},
    {9001, kClassShader, "Internal-GUITextureClipText.shader"},
    {9002, kClassShader, "Internal-GUITexture.shader"},
    {9003, kClassShader, "Internal-GUITextureBlit.shader"},
    {10100, kClassMaterial, "Arial.ttf"},
    {10101, kClassShader, "Font.shader"},
    {10102, kClassFont, "Arial.ttf"},
    {10103, kClassTexture2D, "Arial.ttf"},
    {10202, kClassMesh, "Cube.fbx"},
    {10206, kClassMesh, "New-Cylinder.fbx"},
    {10207, kClassMesh, "New-Sphere.fbx"},
    {10208, kClassMesh, "New-Capsule.fbx"},
    {10209, kClassMesh, "New-Plane.fbx"},
    {10210, kClassMesh, "Quad.fbx"},
    {10211, kClassMesh, "icosphere.fbx"},
    {10212, kClassMesh, "icosahedron.fbx"},
    {10213, kClassMesh, "pyramid.fbx"},
    {10200, kClassMesh, "Sphere.fbx"},
    {10203, kClassMesh, "Cylinder.fbx"},
    {10204, kClassMesh, "Plane.fbx"},
    {10205, kClassMesh, "Capsule.fbx"},
    {10401, kClassTexture2D, "EscToExit_back.png"},
    {10402, kClassTexture2D, "EscToExit_text.png"},
    {10411, kClassTexture2D, "WarningSign.psd"},
    {10753, kClassShader, "Sprites-Default.shader"},
    {10754, kClassMaterial, "Sprites-Default.mat"},
    {11000, kClassMonoBehaviour, "GameSkin/GameSkin.guiskin"},
    {11001, kClassTexture2D, "GameSkin/box.png"},
    {11002, kClassTexture2D, "GameSkin/button active.png"},
    {11003, kClassTexture2D, "GameSkin/button hover.png"},
    {11004, kClassTexture2D, "GameSkin/button on hover.png"},
    {11005, kClassTexture2D, "GameSkin/button on.png"},
    {11006, kClassTexture2D, "GameSkin/button.png"},
    {11007, kClassTexture2D, "GameSkin/horizontal scrollbar thumb.png"},
    {11008, kClassTexture2D, "GameSkin/horizontal scrollbar.png"},
    {11009, kClassTexture2D, "GameSkin/horizontalslider.png"},
    {11010, kClassTexture2D, "GameSkin/slider thumb active.png"},
    {11011, kClassTexture2D, "GameSkin/slider thumb.png"},
    {11012, kClassTexture2D, "GameSkin/slidert humb hover.png"},
    {11013, kClassTexture2D, "GameSkin/toggle active.png"},
    {11014, kClassTexture2D, "GameSkin/toggle hover.png"},
    {11015, kClassTexture2D, "GameSkin/toggle on hover.png"},
    {11016, kClassTexture2D, "GameSkin/toggle on.png"},
    {11017, kClassTexture2D, "GameSkin/toggle on active.png"},
    {11018, kClassTexture2D, "GameSkin/toggle.png"},
    {11019, kClassTexture2D, "GameSkin/vertical scrollbar thumb.png"},
    {11020, kClassTexture2D, "GameSkin/vertical scrollbar.png"},
    {11021, kClassTexture2D, "GameSkin/verticalslider.png"},
    {11022, kClassTexture2D, "GameSkin/window on.png"},
    {11023, kClassTexture2D, "GameSkin/window.png"},
    {11024, kClassTexture2D, "GameSkin/textfield.png"},
    {11025, kClassTexture2D, "GameSkin/textfield on.png"},
    {11026, kClassTexture2D, "GameSkin/textfield hover.png"},
    {11998, kClassMonoScript, "DeveloperConsole"},
    {11999, kClassMonoScript, "UserAuthorizationDialog"},
    {12001, kClassMonoScript, "GUISkin"},
};
} // namespace

// Expects an empty table: nothing here clears it, so a second call without UnloadAllResources in
// between would append the rows again.
void BuiltinResourceManager::RegisterBuiltinResources()
{
    // Must come before the loop, because RegisterResource pairs this name with the local ID.
    m_ResourceFile = kResourceFile;
    // Raised before the first row is added, so it does not tell that the rows are already sorted.
    m_AllResourcesAvailable = true;
    for (const BuiltinResourceRow& row : kBuiltinResourceRows)
        RegisterResource(row.localID, row.name, row.classID);
    // One sort after the last append. It need not be stable, since no two rows share both name and
    // class ID.
    std::sort(m_Entries.begin(), m_Entries.end(), [](const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) {
        // Compares bytes, so capitals come before small letters and a space before a dot:
        // "GameSkin/button on.png" precedes "GameSkin/button.png".
        const int order = std::strcmp(a.name, b.name);
        // The class ID decides between equal names, which gives the three "Arial.ttf" rows a fixed
        // order.
        return order != 0 ? order < 0 : a.classID < b.classID;
    });
}
