#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderers/CullingParameters.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/CullingGroupBindings.h"

class Transform;

// Sphere state bits: bit 7 visible, bits 0–6 the distance band.
inline constexpr uint8_t kCullingGroupVisibleBit = 0x80;
inline constexpr uint8_t kCullingGroupBandMask = 0x7F;

// A set of bounding spheres that one camera's cull classifies; its managed object receives the
// changes. Main thread only, apart from the culling jobs that write the states.
class CullingGroup
{
public:
    CullingGroup() = default;
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The spheres (centre xyz, radius w) stay the caller's; states start at 0.
    void SetSpheres(Vector4f* spheres, int count);
    // Thresholds in ascending order; each is stored in the four lanes of its entry.
    void SetBandDistances(const float* distances, int count);
    int GetBandCount() const { return static_cast<int>(bandDistances.size()); }
    // The managed group that receives the events, held through a strong handle.
    void SetManagedObject(ScriptingObjectPtr object);

    ScriptingGCHandle managedHandle = 0;
    int32_t listIndex = -1;
    // Unique to this group for the process's life: a group made where a destroyed one was is
    // told apart from it.
    uint64_t serial = 0;
    int32_t targetCameraID = 0;
    Vector4f* spheres = nullptr;
    int32_t sphereCount = 0;
    dynamic_array<uint8_t> states{kMemCulling};
    dynamic_array<uint8_t> previousStates{kMemCulling};
    Vector3f referencePoint;
    PPtr<Transform> referenceTransform;
    dynamic_array<Vector4f> bandDistances{kMemCulling};
    uint8_t visibleBeyondLastBand = 1;
    ScriptingGCHandle callbackHandle = 0;
};

// The global list of groups; nothing in the managed API creates them, so it stays empty unless
// native code adds groups.
dynamic_array<CullingGroup*>& GetCullingGroupList();
// Made with memory label Culling and listed.
CullingGroup* CreateCullingGroup();
// Unlists (the last group takes its place), frees the handles and the group. Main thread only.
void DestroyCullingGroup(CullingGroup* group);

// Classifies every group's spheres for the camera's cull on the worker threads, waits, then sends
// the changes of the groups that target this camera: the spheres that became visible first.
void CullAndSendCullingGroupEvents(const CullingParameters& parameters, int cameraInstanceID,
                                   JobGroupHandle dependency = JobGroupHandle());
// The per-group sending steps.
void SendVisibleStateChanges(CullingGroup& group);
void SendRemainingStateChanges(CullingGroup& group);

// Installs the scripting layer's interface (DestroyCullingGroup for Dispose and the finaliser);
// uninstalling destroys the groups left.
void InstallCullingGroups();
void UninstallCullingGroups();
// Destroys every group still alive (the player's clean-up, before the managed runtime goes).
void DestroyAllCullingGroups();
