/*
 * Groups billboard sources that share a material into batches and publishes the vectors that turn
 * billboards towards the camera. Before a camera renders, CameraStep leads to OnCameraRender,
 * which frees entries no longer in use, compares the remaining ones with their sources and then
 * writes the orientation properties. Entries and batches refer to each other by index, and freed
 * indices wait in two lists for reuse, so neither vector ever shrinks. ExpandInstances stands
 * apart from this state: it turns instance lists into vertices and indices for dynamic batching.
 */
#include "Runtime/Camera/Core/BillboardBatches.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
BillboardBatches* s_BillboardBatches = nullptr;

struct BillboardNames
{
    int32_t tangent, normal, xzAngle;
    int32_t billboardProperties[40];
    int32_t faceCameraPositionKeyword;

    BillboardNames()
    {
        // These four are only registered; their ids are not kept.
        for (const char* name : {"_MainTex", "_BumpMap", "_Cutoff", "_Shininess"})
            FastPropertyName::Init(name);
        tangent = FastPropertyName::Init("_BillboardTangent");
        normal = FastPropertyName::Init("_BillboardNormal");
        xzAngle = FastPropertyName::Init("_CameraXZAngle");
        // The array fills in a fixed order: 0 to 3 tree infos, 4 to 7 tree sizes, 8 to 39 image
        // rectangles. The three loops must add up to exactly the 40 elements declared above.
        int n = 0;
        for (int i = 0; i < 4; ++i)
            billboardProperties[n++] = FastPropertyName::Init(Format("_TreeInfo%d", i).c_str());
        for (int i = 0; i < 4; ++i)
            billboardProperties[n++] = FastPropertyName::Init(Format("_TreeSize%d", i).c_str());
        for (int i = 0; i < 32; ++i)
            billboardProperties[n++] = FastPropertyName::Init(Format("_ImageTexCoords%d", i).c_str());
        faceCameraPositionKeyword = ShaderKeyword::Create("BILLBOARD_FACE_CAMERA_POS");
    }
};

const BillboardNames& Names()
{
    static const BillboardNames s_Names;
    return s_Names;
}

// Both steps go through GetBillboardBatches, which creates the manager when there is none. They
// must therefore be unregistered when it is destroyed, or the next camera would bring it back.
void CameraStep(Camera& camera) { GetBillboardBatches().OnCameraRender(camera); }
void PurgeStep() { GetBillboardBatches().Purge(); }

// The manager lives from the runtime-static start-up to its clean-up.
const InitCleanupRegistration s_BillboardBatchesRegistration([](void*) { GetBillboardBatches(); }, [](void*) { DestroyBillboardBatches(); }, 1);

// Dynamic batching's side: the device hands over instance lists whose templates are billboard
// descriptions.
class BillboardInstanceExpander final : public IBatchInstanceExpander
{
public:
    int ExpandInstances(uint8_t* vertices, uint16_t* indices, uint32_t firstVertex, const void* templates, const uint32_t* instances,
                        uint32_t instanceWords) override
    {
        // The cast relies on the template pointer being the start of a contiguous
        // BillboardDescription array, since the top byte of each info word indexes it.
        return BillboardBatches::ExpandInstances(vertices, indices, firstVertex, static_cast<const BillboardDescription*>(templates), instances,
                                                 instanceWords);
    }
};

// Missing settings or an empty level list count as false; the level count is tested before
// GetCurrent is called.
bool CurrentFaceCameraPosition()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr && settings->GetLevelCount() > 0 && settings->GetCurrent().billboardsFaceCameraPosition;
}

// A zero-length vector comes back unchanged instead of being divided by zero.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}
} // namespace

// The fields are fed in a fixed order, so a value can only be compared with others made by this
// function. Update does that to notice that a source has changed since its description was last
// copied.
uint32_t BillboardDescription::ComputeHash() const
{
    uint32_t crc = CRC32Begin();
    crc = CRC32Update(crc, &width, sizeof(width));
    crc = CRC32Update(crc, &bottom, sizeof(bottom));
    crc = CRC32Update(crc, &height, sizeof(height));
    if (!imageTexCoords.empty())
        crc = CRC32Update(crc, imageTexCoords.data(), imageTexCoords.size() * sizeof(Vector4f));
    if (!imageFlags.empty())
        crc = CRC32Update(crc, imageFlags.data(), imageFlags.size());
    return CRC32End(crc);
}

void RegisterClassCallbacks_BillboardSource()
{
    RegisterClassCallbacks(BillboardSource::kClassID, &RegisterObjectClass<BillboardSource>, nullptr, nullptr, nullptr);
}

BillboardBatches::BillboardBatches()
{
    // Registers the property names up front rather than in the middle of the first camera render.
    Names();
    GetCallbackListRegistry().beforeCameraRender.Register(&CameraStep);
    GetCallbackListRegistry().beforeShutdownDestroyObjects.Register(&PurgeStep);
}

BillboardBatches::~BillboardBatches()
{
    GetCallbackListRegistry().beforeCameraRender.Unregister(&CameraStep);
    GetCallbackListRegistry().beforeShutdownDestroyObjects.Unregister(&PurgeStep);
    for (Batch& batch : m_Batches)
    {
        DestroyObject(batch.mesh);
        DestroyObject(batch.material);
    }
}

// Not guarded against two threads creating it at once, so the first call belongs on the main
// thread like the rest.
BillboardBatches& GetBillboardBatches()
{
    if (s_BillboardBatches == nullptr)
        s_BillboardBatches = new BillboardBatches();
    return *s_BillboardBatches;
}

void DestroyBillboardBatches()
{
    delete s_BillboardBatches;
    s_BillboardBatches = nullptr;
}

bool BillboardBatchesExist() { return s_BillboardBatches != nullptr; }

// The expander has no state and forwards to a static function, so it can be used whether or not
// the manager exists.
IBatchInstanceExpander& GetBillboardInstanceExpander()
{
    static BillboardInstanceExpander s_Expander;
    return s_Expander;
}

// Takes the most recently freed slot before growing the vector. The handle is the index plus one,
// which leaves 0 free to mean no handle: the first source gets index 0 and handle 1.
int32_t BillboardBatches::AddSource(int32_t sourceInstanceID)
{
    int32_t index;
    if (!m_FreeEntries.empty())
    {
        index = m_FreeEntries.back();
        m_FreeEntries.pop_back();
    }
    else
    {
        index = static_cast<int32_t>(m_Entries.size());
        m_Entries.emplace_back();
    }
    // A reused slot starts from the defaults, with batch at -1, so nothing of its former source is
    // carried over.
    m_Entries[size_t(index)] = Entry();
    m_Entries[size_t(index)].sourceID = sourceInstanceID;
    m_Entries[size_t(index)].inUse = 1;
    return index + 1;
}

// Handle 0 and handles past the end are ignored. Clearing the flag frees nothing by itself; the
// next Purge does, and after that the same handle may be given to another source.
void BillboardBatches::SetInUse(int32_t handle, bool inUse)
{
    if (handle >= 1 && size_t(handle) <= m_Entries.size())
        m_Entries[size_t(handle - 1)].inUse = inUse ? 1 : 0;
}

uint32_t BillboardBatches::ComputeMaterialKey(const Orlen::Material& material)
{
    OrlenPropertySheet copy = material.GetSavedProperties();
    // The 40 values are written even where the material lacks them, so a material without them and
    // one with different values get equal keys. Two materials that differ only in _TreeSize0, for
    // example, can share a batch.
    for (int32_t name : Names().billboardProperties)
        copy.m_Colors[name] = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    return material.ComputeCRCOf(copy);
}

// Passing an entry index as except leaves that tree out, which tells how much room it would have
// if its own count changed; -1 counts all trees, because empty slots are skipped anyway.
int BillboardBatches::ImagesInBatch(const Batch& batch, int32_t except) const
{
    int images = 0;
    for (int32_t tree : batch.trees)
    {
        if (tree >= 0 && tree != except)
            images += static_cast<int>(m_Entries[size_t(tree)].description.imageCount);
    }
    return images;
}

int BillboardBatches::TreesInBatch(const Batch& batch) const
{
    return static_cast<int>(std::count_if(std::begin(batch.trees), std::end(batch.trees), [](int32_t tree) { return tree >= 0; }));
}

// A fence of 0 means there is nothing to wait for. The field is cleared even when there is no
// device, so a second call does nothing.
void BillboardBatches::WaitForFence(Entry& entry)
{
    if (entry.fence != 0)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->WaitOnCPUFence(entry.fence);
    entry.fence = 0;
}

// Puts an entry into the first batch with the same key and enough room, or opens a new one. The
// entry must not be in a batch already: callers check for -1 or call RemoveFromBatch first.
// Without a material or images it returns quietly and the entry stays at -1.
void BillboardBatches::Assign(int32_t entryIndex)
{
    Entry& entry = m_Entries[size_t(entryIndex)];
    const Orlen::Material* material = entry.description.material.Resolve();
    if (material == nullptr || entry.description.imageCount == 0)
        return;
    // Compared at 64 bits before the count is narrowed to int below, so a huge count cannot wrap
    // round to a small one.
    if (entry.description.imageCount > uint64_t(kMaxImages))
    {
        ErrorStringObject(Format("Tree has too many billboard images (max %d).", kMaxImages), entry.sourceID);
        return;
    }
    const uint32_t key = ComputeMaterialKey(*material);
    const int images = static_cast<int>(entry.description.imageCount);
    int32_t chosen = -1;
    // A batch needs both a free tree slot and image room. With 28 images in it, a tree of 4 fits
    // exactly (32), while a tree of 8 would make 36 and goes on to the next batch.
    for (size_t b = 0; b < m_Batches.size() && chosen < 0; ++b)
    {
        const Batch& batch = m_Batches[b];
        if (batch.inUse && batch.key == key && TreesInBatch(batch) < kMaxTrees && ImagesInBatch(batch, -1) + images <= kMaxImages)
            chosen = static_cast<int32_t>(b);
    }
    if (chosen < 0)
    {
        if (!m_FreeBatches.empty())
        {
            chosen = m_FreeBatches.back();
            m_FreeBatches.pop_back();
        }
        else
        {
            chosen = static_cast<int32_t>(m_Batches.size());
            m_Batches.emplace_back();
        }
        m_Batches[size_t(chosen)] = Batch();
        m_Batches[size_t(chosen)].inUse = true;
        m_Batches[size_t(chosen)].key = key;
    }
    // The reference is taken only now, since emplace_back above may have moved the vector's
    // elements. The search for -1 below always finds a slot: the batch is either new or was seen
    // to hold fewer than four trees.
    Batch& batch = m_Batches[size_t(chosen)];
    batch.meshDirty = batch.materialDirty = true;
    *std::find(std::begin(batch.trees), std::end(batch.trees), -1) = entryIndex;
    entry.batch = chosen;
    entry.hash = entry.description.ComputeHash();
}

// Empties the tree's slot without moving the others. The last tree to leave takes the batch's mesh
// and material with it, and the batch index becomes free for Assign. An entry without a batch only
// has its hash and index reset.
void BillboardBatches::RemoveFromBatch(int32_t entryIndex)
{
    Entry& entry = m_Entries[size_t(entryIndex)];
    if (entry.batch >= 0)
    {
        Batch& batch = m_Batches[size_t(entry.batch)];
        std::replace(std::begin(batch.trees), std::end(batch.trees), entryIndex, -1);
        if (TreesInBatch(batch) > 0)
        {
            batch.meshDirty = batch.materialDirty = true;
        }
        else
        {
            // Both objects are destroyed before the batch is reset, because the reset clears the
            // only pointers to them here. It also clears inUse, so Assign's search passes over the
            // slot.
            DestroyObject(batch.mesh);
            DestroyObject(batch.material);
            batch = Batch();
            m_FreeBatches.push_back(entry.batch);
        }
    }
    entry.hash = 0;
    entry.batch = -1;
}

void BillboardBatches::Purge()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        // A source ID of 0 marks a slot that is already free. Skipping it keeps the same index
        // from entering the free list twice, which would give two sources one slot.
        if (entry.sourceID == 0 || entry.inUse != 0)
            continue;
        RemoveFromBatch(static_cast<int32_t>(i));
        entry.sourceID = 0;
        // The wait comes before the description is replaced, since that releases its arrays.
        WaitForFence(entry);
        entry.description = BillboardDescription();
        m_FreeEntries.push_back(static_cast<int32_t>(i));
    }
}

// Compares each entry with its live source and settles it in one of three ways: it stays where it
// is, its batch is marked for rebuilding, or it moves to another batch. A source that no longer
// exists leaves its batch here, but its entry is freed only by Purge.
void BillboardBatches::Update()
{
    const bool faceCameraPosition = CurrentFaceCameraPosition();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i);
        if (m_Entries[i].sourceID == 0)
            continue;
        if (m_Entries[i].batch < 0)
        {
            Assign(index);
            if (m_Entries[i].batch < 0)
                continue;
        }
        auto* source = ObjectCast<BillboardSource>(FindInstanceIDInMap(m_Entries[i].sourceID));
        if (source == nullptr)
        {
            RemoveFromBatch(index);
            continue;
        }
        const BillboardDescription& description = source->GetDescription();
        const Orlen::Material* material = description.material.Resolve();
        const uint32_t key = material != nullptr ? ComputeMaterialKey(*material) : 0;
        // Taken after the Assign above, which may grow m_Batches and move its elements. The
        // branches below that call Assign again leave with continue, so this pointer is not used
        // after them.
        Batch* batch = &m_Batches[size_t(m_Entries[i].batch)];
        if (key != batch->key || faceCameraPosition != m_FaceCameraPosition)
        {
            // A shared batch cannot change its key for one tree, so the tree moves out. A tree
            // that is alone keeps its batch, which simply takes the new key.
            if (TreesInBatch(*batch) > 1)
            {
                RemoveFromBatch(index);
                m_Entries[i].description = description;
                Assign(index);
                continue;
            }
            batch->key = key;
            batch->meshDirty = batch->materialDirty = true;
        }
        // The tree's old count is left out of the sum. With 20 images from the other trees, a
        // change to 12 makes 32 and stays, while a change to 14 makes 34 and moves the tree.
        if (description.imageCount != m_Entries[i].description.imageCount &&
            ImagesInBatch(*batch, index) + static_cast<int64_t>(description.imageCount) > kMaxImages)
        {
            RemoveFromBatch(index);
            m_Entries[i].description = description;
            Assign(index);
            continue;
        }
        const uint32_t hash = description.ComputeHash();
        if (hash != m_Entries[i].hash)
        {
            batch->meshDirty = batch->materialDirty = true;
            m_Entries[i].hash = hash;
            WaitForFence(m_Entries[i]);
            m_Entries[i].description = description;
        }
    }
    // Stored after the loop, so that each entry is compared with the previous setting; storing it
    // earlier would hide the change from the entries still to come.
    m_FaceCameraPosition = faceCameraPosition;
}

// Builds an upright frame from the camera's third column, ignoring its height. A column of (0, 0,
// -1) gives tangent (1, 0, 0), normal (0, 0, -1) and an angle of -1.5708, which is raised by a
// full turn to 4.7124.
void BillboardBatches::PublishOrientation(const Matrix4x4f& cameraToWorld)
{
    const Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const Vector3f right(cameraToWorld.Get(0, 0), cameraToWorld.Get(1, 0), cameraToWorld.Get(2, 0));
    Vector3f tangent(-forward.z, 0.0f, forward.x);
    // A column pointing almost straight up or down leaves next to nothing in the horizontal plane,
    // so the camera's right axis stands in for the tangent.
    if (tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z <= 1e-6f)
        tangent = right;
    else
        tangent = Normalized(tangent);
    const Vector3f normal = Normalized(Vector3f(tangent.z, 0.0f, -tangent.x));
    float angle = std::atan2(-tangent.x, tangent.z);
    if (angle < 0.0f)
        angle += 6.2831855f;
    const BillboardNames& names = Names();
    const float tangentValue[4] = {tangent.x, tangent.y, tangent.z, 0.0f};
    const float normalValue[4] = {normal.x, normal.y, normal.z, 0.0f};
    m_Properties.Clear();
    m_Properties.AddVector(names.tangent, tangentValue);
    m_Properties.AddVector(names.normal, normalValue);
    m_Properties.AddFloat(names.xzAngle, angle);
    m_Properties.ComputeHash();
}

void BillboardBatches::OnCameraRender(const Camera& camera)
{
    // Purging first spares Update the entries that are about to go and frees their batch room for
    // the others.
    Purge();
    Update();
    PublishOrientation(camera.GetCameraToWorldMatrix());
}

int BillboardBatches::ExpandInstances(uint8_t* destinationVertices, uint16_t* destinationIndices, uint32_t firstVertex,
                                      const BillboardDescription* templates, const uint32_t* instanceData, uint32_t instanceWords)
{
    // Eight words make one 32-byte instance, so 24 words give 3; an incomplete one at the end is
    // ignored.
    const uint32_t instances = instanceWords / 8;
    for (uint32_t n = 0; n < instances; ++n)
    {
        const uint32_t* instance = instanceData + size_t(n) * 8;
        const uint32_t info = instance[3];
        // An info word of 0x02000000 picks template 2. The index is not checked, so the array must
        // cover each value the instances use.
        const BillboardDescription& shape = templates[info >> 24];
        // Indices go two at a time, as one 32-bit word.
        const size_t indexPairs = shape.indices.size() / 2;
        for (size_t pair = 0; pair < indexPairs; ++pair)
        {
            destinationIndices[0] = uint16_t(shape.indices[2 * pair] + firstVertex);
            destinationIndices[1] = uint16_t(shape.indices[2 * pair + 1] + firstVertex);
            destinationIndices += 2;
        }
        for (const Vector2f& uv : shape.vertices)
        {
            uint32_t vertex[10];
            // The ten words are position (0 to 2), info (3), the template's corner (4 and 5) and
            // the instance's four parameters (6 to 9). memcpy moves the float bits unchanged and
            // asks no alignment of the destination.
            std::memcpy(vertex, instance, 3 * sizeof(uint32_t));
            vertex[3] = info;
            std::memcpy(vertex + 4, &uv.x, sizeof(float));
            std::memcpy(vertex + 5, &uv.y, sizeof(float));
            std::memcpy(vertex + 6, instance + 4, 4 * sizeof(uint32_t));
            std::memcpy(destinationVertices, vertex, sizeof(vertex));
            destinationVertices += sizeof(vertex);
        }
        // Moves the base on for the next instance. If the first starts at 100 and its template has
        // 6 vertices, its indices run from 100 to 105 and the next starts at 106.
        firstVertex += uint32_t(shape.vertices.size());
    }
    return static_cast<int>(instances);
}
