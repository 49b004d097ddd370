#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

// What a flat screen-space GUI element does for the GUI layer: draw itself for a camera's pixel
// rectangle and say where it lies on the screen. Its depth is its transform's local z. No
// component of this program is one; tests make their own.
class GUILayerElement : public Behaviour
{
public:
    GUILayerElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    virtual void Draw(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    float GetDepth() const;
};

// Every GUI element of the process by instance ID. Additions and removals are queued and applied
// by the next layer render.
class GUILayerElementRegistry
{
public:
    void Add(int32_t instanceID) { m_PendingChanges.push_back({true, instanceID}); }
    void Remove(int32_t instanceID) { m_PendingChanges.push_back({false, instanceID}); }
    void ApplyPendingChanges();
    const std::set<int32_t>& GetElements() const { return m_Elements; }

private:
    struct PendingChange
    {
        bool add;
        int32_t instanceID;
    };
    std::set<int32_t> m_Elements;
    std::vector<PendingChange> m_PendingChanges;
};

// Null outside the GUILayer class's lifetime (its class start-up makes it).
GUILayerElementRegistry* GetGUILayerElementRegistry();

// On a camera's game object: the camera draws the registered GUI elements after its image
// filters, and scripts ask it which element lies under a screen point. Not in the managers' lists.
class GUILayer : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(GUILayer, Behaviour, false)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass();
    static void CleanupClass();

    void RenderGUILayer();
    // The topmost element under the point, or null.
    GUILayerElement* HitTest(const Vector2f& screenPoint);

protected:
    void EnterManagerLists() override {}
    void LeaveManagerLists() override {}
};

// Whether the camera's game object carries an enabled GUI layer (null when not).
GUILayer* FindEnabledGUILayer(const class Camera& camera);

void RegisterClassCallbacks_GUILayer();
