#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

class Component;
class Mesh;
class ParticleStorage;
struct ParticleSystemSettings;
struct ParticleSystemState;

// Where new particles start and which way they head: a point in or on the emitter's shape.
class ShapeModule : public ParticleSystemModule
{
public:
    enum ShapeType : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMeshShape = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
        kCircle = 10,
        kCircleEdge = 11,
        kEdge = 12,
    };
    enum PlacementMode : int32_t
    {
        kPlaceOnVertices = 0,
        kPlaceOnEdges = 1,
        kPlaceOnTriangles = 2,
    };
    struct MeshVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };
    struct MeshTriangle
    {
        float area;
        uint16_t indices[3];
    };

    ShapeModule();
    ~ShapeModule() override { Detach(); }
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    static const char* GetTypeString() { return "ShapeModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(arc, "arc");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
        // Cones of the first version always spread their directions at random.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            if (transfer.IsVersionAtMost(1) && type == kCone)
                randomDirection = true;
    }

    // Type and placement into their ranges, angle [0, 90], radius above 0.01, lengths and box
    // sizes not negative, arc [0, 360].
    void CheckConsistency();
    // After loading: joins the mesh's users for the owner, rebuilds the mesh tables, reseeds.
    void Prepare(Component& owner, const ParticleSystemSettings& settings);
    void Reseed(const ParticleSystemSettings& settings);
    // Leaves the mesh's user list.
    void Detach() { m_MeshUser.RemoveFromList(); }
    // "OnDidModifyMesh" and "OnDidModifyMeshDelete".
    void BuildMeshTables();
    void ClearMesh() { m_CachedMesh = nullptr; }

    // Places the particles from first to the end of the storage.
    void Emit(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
              const Matrix4x4f& emitterMatrix, uint64_t first);
    // Where new particles can be after travelling between a and b units, in the shape's space.
    MinMaxAABB GetBounds(const Vector3f& emitterScale, float a, float b) const;

    const dynamic_array<MeshVertex>& GetVertexTable() const { return m_Vertices; }
    const dynamic_array<MeshTriangle>& GetTriangleTable() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    XorshiftRandom& GetRandom() { return m_Random; }

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;  // degrees
    float length = 5.0f;  // of the cone volume
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    float arc = 360.0f;   // degrees
    int32_t placementMode = kPlaceOnVertices;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;

private:
    struct Placement
    {
        Vector3f position;
        Vector3f direction;
        bool tinted = false;
        ColorRGBA32 tint;
        bool ownDirection = false; // the cones draw their own random direction
    };
    bool PlaceOnMesh(Placement& placement);
    Placement Place();

    Mesh* m_CachedMesh = nullptr;
    dynamic_array<MeshVertex> m_Vertices{kMemParticles};
    dynamic_array<MeshTriangle> m_Triangles{kMemParticles};
    float m_TotalArea = 0.0f;
    MeshUserNode m_MeshUser;
    Component* m_Owner = nullptr;
    XorshiftRandom m_Random;
};
