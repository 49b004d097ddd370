using ArKit;
using OrlenEngine;

// Puts the shared content on the first image target the kit reports as found, once a frame: the
// content moves under that target keeping its world pose, the target's handler switches it on,
// the content's audio selects the target's narration, and the scan hint hides. Without a found
// target the sound pauses and the hint shows.
public class TargetContentManager : MonoBehaviour
{
    public TrackableBehaviour[] targets;
    public GameObject content;
    public GameObject scanHint;
    int currentTarget;

    public TargetContentManager()
    {
        currentTarget = -1;
    }

    public int CurrentTarget { get { return currentTarget; } }

    void Update()
    {
        for (int i = 0; i < targets.Length; ++i)
            if (IsTracked(i))
            {
                ShowTarget(i);
                return;
            }
        content.GetComponent<TargetAudioController>().Pause();
        currentTarget = -1;
        scanHint.SetActive(true);
    }

    public bool IsTracked(int index)
    {
        int status = targets[index].CurrentStatus;
        return status == TrackingStatus.Detected || status == TrackingStatus.Tracked || status == TrackingStatus.ExtendedTracked;
    }

    public void ShowTarget(int index)
    {
        if (index == currentTarget)
        {
            content.GetComponent<TargetAudioController>().Play();
            scanHint.SetActive(false);
            return;
        }
        content.transform.SetParent(targets[index].transform);
        targets[index].GetComponent<ArTrackableEventHandler>().OnTrackingFound();
        content.GetComponent<TargetAudioController>().Select(index);
        scanHint.SetActive(false);
        currentTarget = index;
    }
}
