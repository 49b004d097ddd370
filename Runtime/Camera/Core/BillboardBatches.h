#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

class Camera;
class Object;
namespace Orlen
{
class Material;
}

// What a tree gives its billboards: its size, the images (texture-coordinate rectangles of an
// atlas, one flag byte each), a template mesh and the material that draws them.
struct BillboardDescription
{
    float width = 0.0f;
    float height = 0.0f;
    float bottom = 0.0f;
    std::vector<Vector4f> imageTexCoords;
    std::vector<uint8_t> imageFlags;
    uint64_t imageCount = 0;
    std::vector<Vector2f> vertices;
    std::vector<uint16_t> indices;
    PPtr<Orlen::Material> material;

    // CRC-32 over width, bottom and height, the image rectangles and the flag bytes.
    uint32_t ComputeHash() const;
};

// A source of billboards (class 226). The tree renderer that would register sources is not part of
// this system; registered only where a process asks (RegisterClassCallbacks_BillboardSource).
class BillboardSource : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(BillboardSource, NamedObject, false)
public:
    BillboardSource(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    BillboardDescription& GetDescription() { return m_Description; }
    const BillboardDescription& GetDescription() const { return m_Description; }

private:
    BillboardDescription m_Description;
};

void RegisterClassCallbacks_BillboardSource();

// The process's billboard batches: one entry per registered source, grouped by material into
// batches of at most four trees and 32 images, kept up to date before every camera renders, which
// also publishes the camera's billboard orientation. Main thread.
class BillboardBatches
{
public:
    static constexpr int kMaxImages = 32;
    static constexpr int kMaxTrees = 4;

    struct Entry
    {
        int32_t sourceID = 0;
        int32_t inUse = 0;
        BillboardDescription description;
        uint32_t fence = 0;
        uint32_t hash = 0;
        int32_t batch = -1;
    };
    struct Batch
    {
        uint32_t key = 0;
        Object* mesh = nullptr;
        bool meshDirty = true;
        Object* material = nullptr;
        bool materialDirty = true;
        int32_t trees[kMaxTrees] = {-1, -1, -1, -1};
        bool inUse = false;
    };

    BillboardBatches();
    ~BillboardBatches();

    // The tree renderer's side: a source joins (handle = index + 1) and says whether it is in use.
    int32_t AddSource(int32_t sourceInstanceID);
    void SetInUse(int32_t handle, bool inUse);

    // Before a camera renders: purge, update, publish the orientation.
    void OnCameraRender(const Camera& camera);
    void Purge();
    void Update();
    void PublishOrientation(const Matrix4x4f& cameraToWorld);

    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const std::vector<Batch>& GetBatches() const { return m_Batches; }
    const ShaderPropertyBlock& GetProperties() const { return m_Properties; }

    // The key a material's billboards batch by: its state hash with the 40 billboard properties at
    // zero, taken on a copy of its saved properties (the shared material is left as it is).
    static uint32_t ComputeMaterialKey(const Orlen::Material& material);

    // Turns 32-byte instances (position, info word whose top byte picks the template, four
    // parameters) into 40-byte vertices and their indices; returns the number of instances.
    static int ExpandInstances(uint8_t* destinationVertices, uint16_t* destinationIndices, uint32_t firstVertex,
                               const BillboardDescription* templates, const uint32_t* instanceData, uint32_t instanceWords);

private:
    void Assign(int32_t entryIndex);
    void RemoveFromBatch(int32_t entryIndex);
    int ImagesInBatch(const Batch& batch, int32_t except) const;
    int TreesInBatch(const Batch& batch) const;
    void WaitForFence(Entry& entry);

    std::vector<Entry> m_Entries;
    std::vector<int32_t> m_FreeEntries;
    std::vector<Batch> m_Batches;
    std::vector<int32_t> m_FreeBatches;
    ShaderPropertyBlock m_Properties;
    bool m_FaceCameraPosition = false;
};

// Made by the runtime-static start-up (or on first use) and destroyed by its clean-up; its camera
// and shutdown steps are registered while it exists.
BillboardBatches& GetBillboardBatches();
void DestroyBillboardBatches();
bool BillboardBatchesExist();

// What dynamic batching installs to expand billboard instance lists (templates: BillboardDescription).
class IBatchInstanceExpander;
IBatchInstanceExpander& GetBillboardInstanceExpander();
