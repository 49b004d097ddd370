using ArKit;
using OrlenEngine;

// The twin of ArTrackableEventHandler for targets that show a wireframe: only detected and tracked
// count as found (extended tracking hides the wireframe), and the wireframes are switched in place
// of the audio sources.
public class ArWireframeTrackableEventHandler : ArTrackableSwitchHandler
{
    protected override bool CountsAsFound(int status)
    {
        return status == TrackingStatus.Detected || status == TrackingStatus.Tracked;
    }

    protected override Behaviour[] ThirdKindInChildren() { return GetComponentsInChildren<ArWireframeBehaviour>(true); }
}
