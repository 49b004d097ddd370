#pragma once
// The ear of the scene: each update it gives the kit its game object's position, velocity and
// orientation as listener 0, and it routes the script filters on its game object into the
// listener-effects group. The audio manager keeps the enabled listeners; the first is the one
// sources measure their distance to.
#include <cstdint>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioBehaviour.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class AudioListener : public AudioBehaviour, public AudioListenerEntry
{
    ORLEN_DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour, false)
public:
    // Update phases.
    enum : int32_t
    {
        kPhaseUnchosen = 0,
        kPhaseFixedStep = 1,
        kPhaseFrame = 2,
    };

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    static void InitializeClass();
    // "OnDidAddComponent" puts new script filters into the chain.
    static void RegisterMessageHandlers();
    static void CleanupClass() {}

    void Update() override;
    void FixedUpdate() override;
    // Routes every script filter of the game object into "FX_IgnoreVol" ("OnDidAddComponent").
    void ApplyFilters() override;
    void UpdateListener();

    const Matrix4x4f& GetListenerMatrix() const { return m_ListenerMatrix; }
    int32_t GetUpdatePhase() const { return m_UpdatePhase; }

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    void ChooseUpdatePhase();

    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_UpdatePhase = kPhaseUnchosen;
    Matrix4x4f m_ListenerMatrix;
};

void RegisterClassCallbacks_AudioListener();
