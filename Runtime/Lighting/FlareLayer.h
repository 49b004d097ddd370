#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

// On a camera's game object: the camera draws the lens flares it sees after its scene. While it is
// in the managers' lists, the flare manager keeps a brightness per flare for its camera.
class FlareLayer : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(FlareLayer, Behaviour, false)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;
};

// Whether the camera's game object carries an enabled flare layer.
bool HasEnabledFlareLayer(const class Camera& camera);

void RegisterClassCallbacks_FlareLayer();
