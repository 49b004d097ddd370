/*
 * Feeds the kit the listener's position, velocity and axes, and moves script filter units into the
 * manager's listener-effects group. Entering the manager's lists applies the filters and sends a
 * first set of attributes; after that either Update or FixedUpdate sends them, whichever fits the
 * phase chosen on the first call. Velocity comes from m_LastPosition, which UpdateListener
 * rewrites on each run, so the two callbacks must not both drive it. A component added later
 * reaches ApplyFilters through the message handler.
 */
#include "Runtime/Audio/Listeners/AudioListener.h"
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/KitVector.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

namespace
{
constexpr const char* kAudioListenerFile = "Runtime/Audio/AudioListener";

// Unit length, or zero for a vector too short to have a direction.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // The threshold keeps a zero vector from being divided by its own length: (0, 0, 2) gives (0,
    // 0, 1), while (0, 0, 0.000001) gives zero.
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

void HandleListenerComponentAdded(Component* receiver, int, MessageData*)
{
    // The cast relies on the handler being registered for this class's kClassID alone.
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
} // namespace

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

AudioListener::~AudioListener()
{
    // Takes the node out of its list before its memory goes, so the list does not keep a dangling
    // link.
    listenerNode.Unlink();
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandlers();
}

void AudioListener::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassID, kOnDidAddComponent, &HandleListenerComponentAdded, kClassComponent);
}

void AudioListener::EnterManagerLists()
{
    // Starting from the current position makes the first velocity zero rather than a leap from
    // wherever the listener was last updated.
    if (Transform* transform = GetGameObject().GetTransformComponent())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
    UpdateListener();
}

void AudioListener::LeaveManagerLists()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
}

void AudioListener::ChooseUpdatePhase()
{
    // The choice is made once and then kept, including the frame phase picked when there is no
    // manager or game object.
    if (m_UpdatePhase != kPhaseUnchosen)
        return;
    const AudioManager* manager = GetAudioManagerPtr();
    m_UpdatePhase = manager != nullptr && GetGameObjectPtr() != nullptr ? manager->ChooseUpdatePhase(GetGameObject()) : kPhaseFrame;
}

void AudioListener::Update()
{
    ChooseUpdatePhase();
    if (m_UpdatePhase == kPhaseFrame)
        UpdateListener();
}

void AudioListener::FixedUpdate()
{
    ChooseUpdatePhase();
    if (m_UpdatePhase == kPhaseFixedStep)
        UpdateListener();
}

void AudioListener::UpdateListener()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformComponent() : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_ListenerMatrix = transform->GetWorldToLocalMatrix();
    const TimeManager* time = GetTimeManagerPtr();
    // Distance moved times the inverse time step: 0.5 units at 50 steps a second is a velocity of
    // 25 units a second. Without a time manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const Quaternionf rotation = transform->GetRotation();
    // Local +Z is forward and local +Y is up, both turned by the rotation only, so the transform's
    // scale does not enter.
    const Vector3f forward = NormalizedOrZero(RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = NormalizedOrZero(RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f)));
    manager->SetListenerAttributes(ToKitVector(position), ToKitVector(velocity), ToKitVector(forward), ToKitVector(up));
    // Written last, since the velocity above needs the previous position.
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    AudioManager* manager = GetAudioManagerPtr();
    if (gameObject == nullptr || manager == nullptr)
        return;
    FMOD::ChannelGroup* listenerEffects = manager->GetChannelGroup_FX_IgnoreVolume();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(gameObject->GetComponentAt(i));
        // Components that are not script behaviours, and behaviours that yield no unit, are passed
        // over.
        if (behaviour == nullptr)
            continue;
        auto* dsp = reinterpret_cast<FMOD::DSP*>(behaviour->GetOrCreateAudioFilterDSP());
        if (dsp == nullptr)
            continue;
        void* userData = nullptr;
        dsp->getUserData(&userData);
        if (auto* filter = static_cast<AudioCustomFilter*>(userData))
        {
            // A filter already owned by a source stays in that source's chain; only the warning is
            // logged and the loop goes on.
            if (filter->m_OwnerSource != nullptr)
            {
                WarningStringObject(kFilterServesOtherComponent, GetInstanceID());
                continue;
            }
            filter->m_OwnerListener = this;
        }
        // The unit is taken out of its present place first, so running this again for each added
        // component does not insert it twice. If the removal fails it is not added.
        if (!ORLEN_CHECK_KIT(kAudioListenerFile, dsp->remove(), "dsp->remove()") || listenerEffects == nullptr)
            continue;
        ORLEN_CHECK_KIT(kAudioListenerFile, listenerEffects->addDSP(dsp, nullptr),
                        "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    }
}

void RegisterClassCallbacks_AudioListener()
{
    RegisterClassCallbacks(AudioListener::kClassID, &RegisterObjectClass<AudioListener>, &AudioListener::InitializeClass, nullptr,
                           &AudioListener::CleanupClass);
}
