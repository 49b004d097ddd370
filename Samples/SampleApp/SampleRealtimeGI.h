#pragma once
#include <string>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"

class EnlightenSceneMapping;
class GameObject;
class Mesh;
namespace Orlen { class Material; }

// The sample's realtime GI: a room precomputed by the content builder as one GI system, the two
// cubes that show it (one with the system's realtime lightmap, one without) and the scene mapping
// that ties the first to the system.
struct SampleRealtimeGI
{
    inline static const Hash128 kSystemGuid{0x53414d50, 0x4c45};
    inline static const Hash128 kSystemHash{0x524f4f4d, 0x47494749};
    inline static const Hash128 kAtlasHash{0x41544c41, 0x53};

    SampleRealtimeGI(const SampleScene::View& view, Mesh& mesh, Orlen::Material& material);
    // The system, its atlas and the lit cube's renderer.
    void MapInto(EnlightenSceneMapping& mapping) const;
    // The system's data files under the folder; false after printing why.
    bool WriteData(const std::string& folder) const;

    GIScenePrecompute room;
    GameObject* litCube = nullptr;
    GameObject* plainCube = nullptr;
};
