#pragma once
#include <vector>
#include "Runtime/Camera/Core/GUILayer.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

// A GUI element of the tests: registers itself while active, records its draws in order, and lies
// where the test puts it.
class TestGUIElement : public GUILayerElement
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(TestGUIElement, GUILayerElement, 307, false)
public:
    TestGUIElement(MemoryLabel label, ObjectCreationMode mode) : GUILayerElement(label, mode) {}

    void Draw(const Rectf&) override { s_Drawn.push_back(GetInstanceID()); }
    Rectf GetScreenRect(const Rectf&) override { return screenRect; }

    Rectf screenRect;
    static inline std::vector<int> s_Drawn;

protected:
    void EnterManagerLists() override
    {
        if (GUILayerElementRegistry* registry = GetGUILayerElementRegistry())
            registry->Add(GetInstanceID());
    }
    void LeaveManagerLists() override
    {
        if (GUILayerElementRegistry* registry = GetGUILayerElementRegistry())
            registry->Remove(GetInstanceID());
    }
};

// A class of the tests: registered before the class list runs.
inline void RegisterTestGUIElementClass()
{
    RegisterClassCallbacks(TestGUIElement::kClassID, &RegisterObjectClass<TestGUIElement>, nullptr, nullptr, nullptr);
}
