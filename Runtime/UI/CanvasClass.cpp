// The Canvas class's start-up and clean-up: its message handlers, the registry with the UI hooks,
// and the release of every canvas's batches when the graphics device's resources go.
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/GfxDevice/Core/GfxDeviceCallbacks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRegistry.h"

namespace UI
{
namespace
{
void HandleCanvasTransformChanged(Component* receiver, int, MessageData* data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data->GetInt()));
}

void HandleCanvasHierarchyChanged(Component* receiver, int, MessageData*)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}
} // namespace

void Canvas::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleCanvasTransformChanged, kMessageParameterInt);
    RegisterClassMessageHandler(kClassID, kOnCanvasHierarchyChanged, &HandleCanvasHierarchyChanged, kMessageParameterNone);
}

void Canvas::InitializeClass()
{
    RegisterMessageHandlers();
    CreateCanvasRegistry();
    GetGfxDeviceCallbacks().releaseCanvasBatches.Register(&Canvas::ReleaseAllBatchData);
}

void Canvas::CleanupClass()
{
    GetGfxDeviceCallbacks().releaseCanvasBatches.Unregister(&Canvas::ReleaseAllBatchData);
    DestroyCanvasRegistry();
}
} // namespace UI

void RegisterClassCallbacks_Canvas()
{
    RegisterClassCallbacks(UI::Canvas::kClassID, &RegisterObjectClass<UI::Canvas>, &UI::Canvas::InitializeClass, nullptr,
                           &UI::Canvas::CleanupClass);
}
