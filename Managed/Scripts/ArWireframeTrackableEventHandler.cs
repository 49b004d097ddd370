using ArKit;
using OrlenEngine;

// The twin of ArTrackableEventHandler for targets that show a wireframe: only detected and tracked
// count as found, and the wireframes are switched in place of the audio sources.
public class ArWireframeTrackableEventHandler : MonoBehaviour, ITrackableEventHandler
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
        if (newStatus == TrackingStatus.Detected || newStatus == TrackingStatus.Tracked)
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
        ArWireframeBehaviour[] wireframes = GetComponentsInChildren<ArWireframeBehaviour>(true);
        foreach (Renderer renderer in renderers)
            renderer.enabled = enabled;
        foreach (Collider collider in colliders)
            collider.enabled = enabled;
        foreach (ArWireframeBehaviour wireframe in wireframes)
            wireframe.enabled = enabled;
        Debug.Log(TrackableLog.Line(trackable, enabled));
    }
}
