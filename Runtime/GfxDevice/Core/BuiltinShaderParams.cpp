/*
 * Maps built-in shader parameter names to numeric IDs and back, and sets the starting values of a
 * parameter block. The static name tables are turned into four lists on the first lookup, or
 * earlier through the explicit initialise call, and stay in one shared object until cleanup
 * deletes it. Lookups by name scan a list from the front, while lookups by ID index it directly,
 * so primary names must come first and in ID order. Aliases and older names follow them and lead
 * to the same IDs.
 */
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct BuiltinNameEntry
{
    const char* name;
    int id;
};

// The position of a name is its ID, so reordering changes IDs. The array has a fixed size: a name
// too many does not compile, but one too few leaves a null pointer at the end, which the search
// would pass to strcmp.
const char* const kPerDrawMatrixNames[kBuiltinPerDrawMatrixCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
};

const char* const kMatrixNames[kBuiltinMatrixCount] = {
    "orlen_MatrixV", "glstate_matrix_projection", "orlen_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "orlen_LightmapMatrix",
    "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    "orlen_CameraProjection", "orlen_CameraInvProjection",
};

// The IDs are positions in kMatrixNames: _World2Shadow is entry 5 and _World2Shadow3 is entry 8.
// Inserting a matrix before them means changing these numbers too.
const BuiltinNameEntry kMatrixAliases[] = {
    {"orlen_World2Shadow", 5}, {"orlen_World2Shadow0", 5}, {"orlen_World2Shadow1", 6},
    {"orlen_World2Shadow2", 7}, {"orlen_World2Shadow3", 8},
};

// Different spellings are separate IDs here, not aliases: "gray" is 3 and "grey" is 4.
const char* const kTextureNames[kBuiltinTextureCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube", "lightmap",
    "orlen_Lightmap", "orlen_LightmapInd", "orlen_DynamicLightmap", "orlen_DynamicDirectionality",
    "orlen_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D", "orlen_RandomRotation16", "orlen_NHxRoughness",
    "orlen_SpecCube0", "orlen_SpecCube1", "_PlanarReflectionTex0", "_PlanarReflectionTex1", "_PlanarReflectionTex2",
};

// Vectors 0-31 are four numbered families of eight lights; the rest are single names from 32 on.
const char* const kNamedVectors[] = {
    "orlen_VertexLightParams", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "orlen_WorldTransformParams", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
    "orlen_OrthoParams", "_LightPositionRange", "orlen_Ambient", "orlen_LightmapFade",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3", "_LightShadowData",
    "orlen_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar", "orlen_ShadowSplitSpheres0",
    "orlen_ShadowSplitSpheres1", "orlen_ShadowSplitSpheres2", "orlen_ShadowSplitSpheres3",
    "orlen_ShadowSplitSqRadii", "orlen_ShadowCascadeScales", "orlen_ShadowFadeCenterAndType",
    "orlen_LODFade", "orlen_LightmapST", "orlen_DynamicLightmapST", "orlen_SHAr", "orlen_SHAg", "orlen_SHAb",
    "orlen_SHBr", "orlen_SHBg", "orlen_SHBb", "orlen_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "orlen_DeltaTime",
    "orlen_4LightPosX0", "orlen_4LightPosY0", "orlen_4LightPosZ0", "orlen_4LightAtten0",
    "orlen_FogStart", "orlen_FogEnd", "orlen_FogDensity", "orlen_FogColor", "orlen_FogParams",
    "orlen_ColorSpaceGrey", "orlen_ColorSpaceDouble", "orlen_ColorSpaceLuminance",
    "orlen_LightGammaCorrectionConsts", "orlen_NPOTScale",
    "orlen_CameraWorldClipPlanes0", "orlen_CameraWorldClipPlanes1", "orlen_CameraWorldClipPlanes2",
    "orlen_CameraWorldClipPlanes3", "orlen_CameraWorldClipPlanes4", "orlen_CameraWorldClipPlanes5",
    "orlen_AmbientSky", "orlen_AmbientEquator", "orlen_AmbientGround", "orlen_ColorSpaceDielectricSpec",
    "_PlanarReflection0", "_PlanarReflection1", "_PlanarReflection2",
    "_PlanarReflectionTangent0", "_PlanarReflectionTangent1", "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0", "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2",
    "orlen_SpecCube0_HDR", "orlen_SpecCube0_BoxMax", "orlen_SpecCube0_BoxMin", "orlen_SpecCube0_ProbePosition",
    "orlen_SpecCube1_HDR", "orlen_SpecCube1_BoxMax", "orlen_SpecCube1_BoxMin", "orlen_SpecCube1_ProbePosition",
};
// Four families of eight lights fill 0 to 31, so the first entry of kNamedVectors has ID 32 and
// the second 33.
constexpr int kFirstNamedVector = 32;
// kNamedVectors takes its size from its entries, so this check is what catches a name added or
// dropped without a matching change to the vector count.
static_assert(kFirstNamedVector + sizeof(kNamedVectors) / sizeof(kNamedVectors[0]) == kBuiltinVectorCount);

// The ID is family * 8 + light, so the order of the families is part of the numbering:
// orlen_SpotDirection3 is 2 * 8 + 3 = 19.
const char* const kLightVectorFamilies[4] = {"orlen_LightColor", "orlen_LightPosition", "orlen_SpotDirection", "orlen_LightAtten"};
// The older names of the first four lights, by family as above.
const char* const kLegacyLightSuffixes[4] = {"diffuse", "position", "spotDirection", "attenuation"};

// Entries point at string literals or into composedNames. A copy of this struct would still point
// into the strings of the first one, so the lists are handed out by reference.
struct BuiltinNameLists
{
    std::vector<BuiltinNameEntry> perDrawMatrices;
    std::vector<BuiltinNameEntry> vectors;
    std::vector<BuiltinNameEntry> matrices;
    std::vector<BuiltinNameEntry> textures;
    // Storage of the composed names; reserved up front so the pointers above stay valid.
    std::vector<std::string> composedNames;
};

// Null means not built yet. The object is owned here and freed by CleanupBuiltinShaderParamNames.
BuiltinNameLists* s_BuiltinNames = nullptr;

// The returned pointer lives as long as the stored string stays where it is. A reallocation of
// composedNames would move the strings, and short ones usually keep their characters inside the
// object itself.
const char* ComposeBuiltinName(BuiltinNameLists& lists, std::string name)
{
    lists.composedNames.push_back(std::move(name));
    return lists.composedNames.back().c_str();
}

// Builds the lists on demand, so a lookup after cleanup creates them again.
BuiltinNameLists& GetBuiltinNameLists()
{
    if (s_BuiltinNames == nullptr)
        InitializeBuiltinShaderParamNames();
    return *s_BuiltinNames;
}

// Compares exactly, including case, and stops at the first match. outID may be null when only the
// existence matters, and it is left untouched when nothing is found.
bool FindBuiltinIn(const std::vector<BuiltinNameEntry>& list, const char* name, int* outID)
{
    if (name == nullptr)
        return false;
    for (const BuiltinNameEntry& entry : list)
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            if (outID != nullptr)
                *outID = entry.id;
            return true;
        }
    }
    return false;
}
}

BuiltinParamBlock::BuiltinParamBlock()
{
    for (Vector4f& vector : vectors)
        vector = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Must follow the loop that zeroes the vectors, or the ones would be lost. Each of the eight
    // light positions starts as (1, 0, 0, 0), and the code relies on their IDs being consecutive.
    for (int light = 0; light < 8; ++light)
        vectors[kShaderVecLightPosition0 + light].x = 1.0f;
    // Matrices start as all zeros, not as identity, so one that is never set collapses whatever it
    // transforms.
    for (Matrix4x4f& matrix : matrices)
        matrix.SetZero();
}

void InitializeBuiltinShaderParamNames()
{
    // A repeated call keeps the existing lists, and with them the name pointers already given out.
    if (s_BuiltinNames != nullptr)
        return;
    BuiltinNameLists* lists = new BuiltinNameLists();
    // 32 light names and 16 older ones make 48 composed strings, so 64 leaves room for 16 more.
    // Raise it before composing more than that.
    lists->composedNames.reserve(64);
    for (int id = 0; id < kBuiltinPerDrawMatrixCount; ++id)
        lists->perDrawMatrices.push_back({kPerDrawMatrixNames[id], id});
    // Fills entries 0 to 31 of the vector list in ID order. The family loop has to be the outer
    // one, because the ID grows by 1 per light and by 8 per family.
    for (int family = 0; family < 4; ++family)
        for (int light = 0; light < 8; ++light)
            lists->vectors.push_back({ComposeBuiltinName(*lists, kLightVectorFamilies[family] + std::to_string(light)), family * 8 + light});
    for (int id = kFirstNamedVector; id < kBuiltinVectorCount; ++id)
        lists->vectors.push_back({kNamedVectors[id - kFirstNamedVector], id});
    // Comes after the last primary vector so that the entries before it keep index equal to ID.
    // "glstate_light3_spotDirection" gets 2 * 8 + 3 = 19, the same as orlen_SpotDirection3.
    for (int family = 0; family < 4; ++family)
        for (int light = 0; light < 4; ++light)
            lists->vectors.push_back({ComposeBuiltinName(*lists, "glstate_light" + std::to_string(light) + "_" + kLegacyLightSuffixes[family]), family * 8 + light});
    for (int id = 0; id < kBuiltinMatrixCount; ++id)
        lists->matrices.push_back({kMatrixNames[id], id});
    // Appended last for the same reason: putting an alias earlier would shift the names that
    // follow it away from their IDs.
    for (const BuiltinNameEntry& alias : kMatrixAliases)
        lists->matrices.push_back(alias);
    for (int id = 0; id < kBuiltinTextureCount; ++id)
        lists->textures.push_back({kTextureNames[id], id});
    // Set only once the lists are complete, so the pointer never leads to a half-filled object.
    s_BuiltinNames = lists;
}

// Ends the life of the composed names, so pointers to them from GetBuiltinVectorName must not be
// kept past this call. Deleting null does nothing, so a second call has no effect.
void CleanupBuiltinShaderParamNames()
{
    delete s_BuiltinNames;
    s_BuiltinNames = nullptr;
}

bool FindBuiltinPerDrawMatrix(const char* name, int* outID) { return FindBuiltinIn(GetBuiltinNameLists().perDrawMatrices, name, outID); }
bool FindBuiltinVector(const char* name, int* outID) { return FindBuiltinIn(GetBuiltinNameLists().vectors, name, outID); }
bool FindBuiltinMatrix(const char* name, int* outID) { return FindBuiltinIn(GetBuiltinNameLists().matrices, name, outID); }
bool FindBuiltinTexture(const char* name, int* outID) { return FindBuiltinIn(GetBuiltinNameLists().textures, name, outID); }

// The lists hold the primary names first, in ID order, so an ID indexes its primary name.
const char* GetBuiltinPerDrawMatrixName(int id) { return GetBuiltinNameLists().perDrawMatrices[id].name; }
const char* GetBuiltinMatrixName(int id) { return GetBuiltinNameLists().matrices[id].name; }
// The index is not checked: id must lie between 0 and kBuiltinVectorCount - 1. An older light name
// is never returned, since ID 0 gives "orlen_LightColor0" and not "glstate_light0_diffuse".
const char* GetBuiltinVectorName(int id)
{
    return GetBuiltinNameLists().vectors[id].name;
}
const char* GetBuiltinTextureName(int id) { return GetBuiltinNameLists().textures[id].name; }

// Returns -1 for a null or unknown name, which cannot be confused with an ID because those start
// at 0. Check for it before using the result as an index.
int GetBuiltinVectorID(const char* name)
{
    int id = -1;
    return FindBuiltinVector(name, &id) ? id : -1;
}
