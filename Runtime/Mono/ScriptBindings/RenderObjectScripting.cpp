#include "Runtime/Mono/ScriptBindings/RenderObjectScripting.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

namespace
{
class RenderObjectScripting final : public IRenderObjectCallbacks
{
public:
    void InvokeOnRenderObject() override
    {
        BehaviourListNode& list = GetRenderObjectBehaviourList();
        if (list.IsEmptyHead())
            return;
        // The calls may add, remove or destroy behaviours: the walk runs over a list of its own,
        // each behaviour going back to the shared list before it is called.
        BehaviourListNode pending;
        pending.prev = list.prev;
        pending.next = list.next;
        pending.prev->next = &pending;
        pending.next->prev = &pending;
        list.MakeEmptyHead();
        while (!pending.IsEmptyHead())
        {
            BehaviourListNode* node = pending.next;
            node->Unlink();
            node->InsertBefore(list);
            static_cast<MonoBehaviour*>(node->owner)->CallOnRenderObject();
        }
    }
};

RenderObjectScripting gRenderObjectScripting;
} // namespace

void InstallRenderObjectScripting()
{
    SetIRenderObjectCallbacks(&gRenderObjectScripting);
}

void UninstallRenderObjectScripting()
{
    SetIRenderObjectCallbacks(nullptr);
}
