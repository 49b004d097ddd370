/*
 * Gives tests a GUI element whose draw count can be read directly and which fills whatever camera
 * rectangle it is given.
 */
#pragma once
#include "Runtime/Camera/Core/GUILayer.h"

// A GUI element that counts its draws and registers itself while active.
class CountingGUIElement : public GUILayerElement
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(CountingGUIElement, GUILayerElement, 308, false)
public:
    CountingGUIElement(MemoryLabel label, ObjectCreationMode mode) : GUILayerElement(label, mode) {}
    void Draw(const Rectf&) override { ++draws; }
    Rectf GetScreenRect(const Rectf& cameraRect) override { return cameraRect; }
    int draws = 0;

protected:
    void EnterManagerLists() override
    {
        // The registry can be absent; the element then joins no list, and leaving is guarded in
        // the same way.
        if (GUILayerElementRegistry* registry = GetGUILayerElementRegistry())
            registry->Add(GetInstanceID());
    }
    void LeaveManagerLists() override
    {
        if (GUILayerElementRegistry* registry = GetGUILayerElementRegistry())
            registry->Remove(GetInstanceID());
    }
};
