/*
 * Precomputes realtime GI for a small room and makes two cubes, of which only the first is wired
 * to the result. The constructor does the precomputation and points that cube's renderer at a
 * texel; MapInto then describes the renderer, system and atlas to the scene mapping, and WriteData
 * stores the room's files. The mapping and the file paths use the same system hash, so both must
 * come from the same constants.
 */
#include "Samples/SampleApp/SampleRealtimeGI.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Samples/SampleApp/SampleBundleParts.h"
#include "Samples/SampleApp/SampleSceneObjects.h"

namespace
{
// A room open to the sky: floor, ceiling and two walls facing inwards, 3 × 3 points each.
GISceneDescription SampleRoom()
{
    GISceneDescription room = MakeGISceneRoom({0.8f, 0.8f, 0.8f, 0.8f}, 0.0f, 3);
    // The same GUID goes into the mapping as inputSystemHash, so the two have to stay equal.
    room.systemGuid = Geo::GeoGuid{SampleRealtimeGI::kSystemGuid.u64[0], SampleRealtimeGI::kSystemGuid.u64[1]};
    return room;
}

GameObject* SampleGICube(Mesh& mesh, Orlen::Material& material, const char* name, const Vector3f& centre)
{
    GameObject* cube = MakeSampleCube(mesh, material);
    cube->SetName(name);
    cube->GetTransformComponent()->SetLocalPosition(centre);
    cube->GetTransformComponent()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f) * SampleScene::kBakedCubeScale);
    return cube;
}
} // namespace

SampleRealtimeGI::SampleRealtimeGI(const SampleScene::View& view, Mesh& mesh, Orlen::Material& material) : room(PrecomputeGIScene(SampleRoom()))
{
    litCube = SampleGICube(mesh, material, "Realtime GI Cube", SampleScene::LightmappedCubeCentre(view));
    plainCube = SampleGICube(mesh, material, "Plain Cube", SampleScene::ProbeLitCubeCentre(view));
    // Every vertex of the lit cube reads the middle of one texel of the room's floor.
    Renderer& renderer = *static_cast<Renderer*>(litCube->FindComponentByExactClass(kClassMeshRenderer));
    const float size = float(SampleScene::kRealtimeGIAtlasSize);
    // Index 0 is the atlas that MapInto adds first.
    renderer.SetLightmapIndexDynamic(0);
    // A zero scale drops the mesh's own UVs and leaves just the offset. The half moves it to the
    // texel's middle: texel 3 of an atlas 16 wide would give 3.5 / 16 = 0.21875.
    renderer.SetLightmapSTDynamic(
        Vector4f(0.0f, 0.0f, (float(SampleScene::kRealtimeGITexel[0]) + 0.5f) / size, (float(SampleScene::kRealtimeGITexel[1]) + 0.5f) / size));
}

void SampleRealtimeGI::MapInto(EnlightenSceneMapping& mapping) const
{
    EnlightenRendererInformation renderer;
    renderer.renderer = litCube->FindComponentByExactClass(kClassMeshRenderer)->GetInstanceID();
    // This and rendererIndex are positions in the mapping's lists, so they hold only if those
    // lists were empty before the call.
    renderer.systemId = 0;
    renderer.instanceHash = Hash128(room.materials[0].a, room.materials[0].b);
    mapping.GetRenderers().push_back(renderer);
    EnlightenSystemInformation system;
    system.rendererIndex = 0;
    system.rendererSize = 1;
    system.inputSystemHash = kSystemGuid;
    system.radiositySystemHash = kSystemHash;
    mapping.GetSystems().push_back(system);
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = SampleScene::kRealtimeGIAtlasSize;
    atlas.atlasHash = kAtlasHash;
    mapping.GetSystemAtlases().push_back(atlas);
}

bool SampleRealtimeGI::WriteData(const std::string& folder) const
{
    for (const GISceneFile& file : MakeGISceneFiles(room))
    {
        const std::string kind = file.kind;
        // Files of this kind are left unwritten, which does not count as a failure.
        if (kind == "rpc")
            continue;
        const std::string path = AppendPathName(folder, GetGIFileRelativePath(kSystemHash, GetGIFileExtensionOfKind(kind)));
        // The relative path may contain folders, so they are made before the file is written.
        if (!CreateDirectoryRecursive(DeleteLastPathNameComponent(path).c_str()))
        {
            PrintfConsole("Could not create the folder of %s\n", path.c_str());
            return false;
        }
        // WriteSampleFile prints its own message. Files written before a failure stay on disk.
        if (!WriteSampleFile(file.bytes, path))
            return false;
    }
    return true;
}
