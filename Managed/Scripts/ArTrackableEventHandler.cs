using ArKit;
using OrlenEngine;

// Switches the renderers, colliders and audio sources below an image target on while the kit
// finds the target (detected, tracked or extended tracked) and off otherwise.
public class ArTrackableEventHandler : MonoBehaviour, ITrackableEventHandler
{
    TrackableBehaviour trackable;

    void Start()
    {
        trackable = GetComponent<TrackableBehaviour>();
        if (trackable)
            trackable.RegisterTrackableEventHandler(this);
    }

    public void OnTrackableStateChanged(int previousStatus, int newStatus)
    {
        if (newStatus == TrackingStatus.Detected || newStatus == TrackingStatus.Tracked || newStatus == TrackingStatus.ExtendedTracked)
            OnTrackingFound();
        else
            OnTrackingLost();
    }

    public void OnTrackingFound() { Switch(true); }

    public void OnTrackingLost() { Switch(false); }

    void Switch(bool enabled)
    {
        Renderer[] renderers = GetComponentsInChildren<Renderer>(true);
        Collider[] colliders = GetComponentsInChildren<Collider>(true);
        AudioSource[] sources = GetComponentsInChildren<AudioSource>(true);
        foreach (Renderer renderer in renderers)
            renderer.enabled = enabled;
        foreach (Collider collider in colliders)
            collider.enabled = enabled;
        foreach (AudioSource source in sources)
            source.enabled = enabled;
        Debug.Log(TrackableLog.Line(trackable, enabled));
    }
}

// The handlers' log line: the target's name as the kit knows it between a shared text and an
// ending for found or lost.
static class TrackableLog
{
    public const string Prefix = "Trackable ";
    public const string FoundEnding = " found";
    public const string LostEnding = " lost";

    // A handler without a trackable names it "(no trackable)" rather than leaving a gap.
    public static string Line(TrackableBehaviour trackable, bool found)
    {
        string name = trackable ? trackable.TrackableName : "(no trackable)";
        return Prefix + name + (found ? FoundEnding : LostEnding);
    }
}
