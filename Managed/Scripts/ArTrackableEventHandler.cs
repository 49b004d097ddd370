using ArKit;
using OrlenEngine;

// What both trackable handlers do: register with the trackable on their object and switch the
// renderers, colliders and one more kind of component below the target on while it counts as
// found and off otherwise, logging each switch.
public abstract class ArTrackableSwitchHandler : MonoBehaviour, ITrackableEventHandler
{
    protected TrackableBehaviour trackable;

    void Start()
    {
        trackable = GetComponent<TrackableBehaviour>();
        if (trackable)
            trackable.RegisterTrackableEventHandler(this);
    }

    public void OnTrackableStateChanged(int previousStatus, int newStatus)
    {
        if (CountsAsFound(newStatus))
            OnTrackingFound();
        else
            OnTrackingLost();
    }

    public void OnTrackingFound() { Switch(true); }

    public void OnTrackingLost() { Switch(false); }

    protected abstract bool CountsAsFound(int status);

    // The third kind of component, collected from the object and all its descendants.
    protected abstract Behaviour[] ThirdKindInChildren();

    void Switch(bool enabled)
    {
        Renderer[] renderers = GetComponentsInChildren<Renderer>(true);
        Collider[] colliders = GetComponentsInChildren<Collider>(true);
        Behaviour[] third = ThirdKindInChildren();
        foreach (Renderer renderer in renderers)
            renderer.enabled = enabled;
        foreach (Collider collider in colliders)
            collider.enabled = enabled;
        foreach (Behaviour behaviour in third)
            behaviour.enabled = enabled;
        Debug.Log(LogLine(enabled));
    }

    public const string LogPrefix = "Trackable ";
    public const string FoundEnding = " found";
    public const string LostEnding = " lost";

    // A handler without a trackable names it "(no trackable)" rather than leaving a gap.
    string LogLine(bool found)
    {
        string name = trackable ? trackable.TrackableName : "(no trackable)";
        return LogPrefix + name + (found ? FoundEnding : LostEnding);
    }
}

// The handler of the app's targets: detected, tracked and extended tracked count as found, and the
// audio sources below the target are switched with its renderers and colliders.
public class ArTrackableEventHandler : ArTrackableSwitchHandler
{
    protected override bool CountsAsFound(int status)
    {
        return status == TrackingStatus.Detected || status == TrackingStatus.Tracked || status == TrackingStatus.ExtendedTracked;
    }

    protected override Behaviour[] ThirdKindInChildren() { return GetComponentsInChildren<AudioSource>(true); }
}
