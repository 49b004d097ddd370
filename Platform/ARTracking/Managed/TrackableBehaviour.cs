using System.Collections.Generic;
using OrlenEngine;

namespace ArKit
{
    // Told of every status change of a trackable, with the old and the new status.
    public interface ITrackableEventHandler
    {
        void OnTrackableStateChanged(int previousStatus, int newStatus);
    }

    // One trackable of the scene: its name as the kit knows it, its status, and the handlers told of
    // each change. The kit writes its pose and status once a frame (see ArBehaviourBase).
    public class TrackableBehaviour : MonoBehaviour
    {
        public string trackableName = "";
        int m_Status = TrackingStatus.Unknown;
        readonly List<ITrackableEventHandler> m_Handlers = new List<ITrackableEventHandler>();

        public string TrackableName { get { return trackableName; } }
        // This frame's status: the kit takes the frame first when no script has asked yet.
        public int CurrentStatus
        {
            get
            {
                ArBehaviourBase kit = ArBehaviourBase.Current;
                if (kit)
                    kit.UpdateTrackablesForThisFrame();
                return m_Status;
            }
        }

        // Appends the handler and tells it the current status at once, as a change from 0.
        public void RegisterTrackableEventHandler(ITrackableEventHandler handler)
        {
            if (handler == null)
                return;
            m_Handlers.Add(handler);
            handler.OnTrackableStateChanged(TrackingStatus.Unknown, m_Status);
        }

        public bool UnregisterTrackableEventHandler(ITrackableEventHandler handler)
        {
            return m_Handlers.Remove(handler);
        }

        // The kit's per-frame state: a new status is passed to every handler, in registration order.
        public void OnTrackerUpdate(int newStatus)
        {
            if (newStatus == m_Status)
                return;
            int previous = m_Status;
            m_Status = newStatus;
            foreach (ITrackableEventHandler handler in m_Handlers.ToArray())
                handler.OnTrackableStateChanged(previous, newStatus);
        }
    }

    // An image target of a dataset; its name picks the dataset's target.
    public class ImageTargetBehaviour : TrackableBehaviour
    {
        // The printed size in scene units, from the dataset once the kit has loaded it.
        public Vector2 size;
    }
}
