using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The stages of one canvas update: three of layout, then two of graphics.
    public enum RebuildStage
    {
        BeforeLayout = 0,
        Layout = 1,
        AfterLayout = 2,
        BeforeRender = 3,
        LateBeforeRender = 4,
    }

    // What the registry rebuilds.
    public interface ICanvasRebuildable
    {
        void Rebuild(RebuildStage stage);
        Transform GetElementTransform();
        void OnLayoutRebuilt();
        void OnGraphicRebuilt();
        bool IsElementDestroyed();
    }

    // Collects the UI elements whose layout or graphics must be rebuilt and rebuilds them once a
    // frame, when the canvases are about to be batched: layout from the root down, then clipping,
    // then graphics in the order they were queued. Main thread only.
    public class CanvasRebuildRegistry
    {
        private static CanvasRebuildRegistry s_Instance;
        private static readonly Comparison<ICanvasRebuildable> s_CompareByDepth = CompareByDepth;

        // Each queued element's depth, worked out once before the layout sort and memoised over
        // the transforms, so that a chain of n elements costs n parent reads rather than a walk to
        // the root at every comparison. Filled and emptied within one sort.
        private static readonly Dictionary<ICanvasRebuildable, int> s_ElementDepths = new Dictionary<ICanvasRebuildable, int>();
        private static readonly TransformDepths s_TransformDepths = new TransformDepths();

        private bool m_LayoutRebuilding;
        private bool m_GraphicRebuilding;
        private readonly UniqueIndexedList<ICanvasRebuildable> m_LayoutQueue = new UniqueIndexedList<ICanvasRebuildable>();
        private readonly UniqueIndexedList<ICanvasRebuildable> m_GraphicQueue = new UniqueIndexedList<ICanvasRebuildable>();

        protected CanvasRebuildRegistry()
        {
            Canvas.willRenderCanvases += RunRebuilds;
        }

        public static CanvasRebuildRegistry Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new CanvasRebuildRegistry();
                return s_Instance;
            }
        }

        public static void QueueLayoutRebuild(ICanvasRebuildable element) { Instance.InternalQueueLayoutRebuild(element); }

        public static bool TryQueueLayoutRebuild(ICanvasRebuildable element) { return Instance.InternalQueueLayoutRebuild(element); }

        private bool InternalQueueLayoutRebuild(ICanvasRebuildable element)
        {
            if (m_LayoutQueue.Contains(element))
                return false;
            m_LayoutQueue.Add(element);
            return true;
        }

        public static void QueueGraphicRebuild(ICanvasRebuildable element) { Instance.InternalQueueGraphicRebuild(element); }

        public static bool TryQueueGraphicRebuild(ICanvasRebuildable element) { return Instance.InternalQueueGraphicRebuild(element); }

        private bool InternalQueueGraphicRebuild(ICanvasRebuildable element)
        {
            if (m_GraphicRebuilding)
            {
                Debug.LogError(string.Format("Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.", element));
                return false;
            }
            if (m_GraphicQueue.Contains(element))
                return false;
            m_GraphicQueue.Add(element);
            return true;
        }

        public static void DequeueElement(ICanvasRebuildable element) { Instance.InternalDequeueElement(element); }

        private void InternalDequeueElement(ICanvasRebuildable element)
        {
            if (m_LayoutRebuilding)
            {
                Debug.LogError(string.Format("Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.", element));
            }
            else
            {
                element.OnLayoutRebuilt();
                m_LayoutQueue.Remove(element);
            }
            if (m_GraphicRebuilding)
            {
                Debug.LogError(string.Format("Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.", element));
            }
            else
            {
                element.OnGraphicRebuilt();
                m_GraphicQueue.Remove(element);
            }
        }

        public static bool IsLayoutRebuildRunning() { return Instance.m_LayoutRebuilding; }

        public static bool IsGraphicRebuildRunning() { return Instance.m_GraphicRebuilding; }

        // The frame's run. Should a completion notice, the sort or the clipping throw, the run's
        // flags still come down, so graphics can queue and leave again; a queue that was not
        // finished stays for the next run.
        private void RunRebuilds()
        {
            DropInvalid(m_LayoutQueue, true);
            DropInvalid(m_GraphicQueue, false);
            try
            {
                MaskNotices.Flush();
            }
            catch (Exception e)
            {
                Debug.LogException(e);
            }
            try
            {
                m_LayoutRebuilding = true;
                SortByDepth(m_LayoutQueue);
                for (int stage = (int)RebuildStage.BeforeLayout; stage <= (int)RebuildStage.AfterLayout; stage++)
                    RebuildQueue(m_LayoutQueue, (RebuildStage)stage);
                for (int i = 0; i < m_LayoutQueue.Count; ++i)
                    m_LayoutQueue[i].OnLayoutRebuilt();
                m_LayoutQueue.Clear();
            }
            finally
            {
                m_LayoutRebuilding = false;
            }

            RectClipperRegistry.ClipAll();

            // The masks' searches of the graphics rebuilt keep each level's answer for the others.
            MaskSearchPass.Begin();
            try
            {
                m_GraphicRebuilding = true;
                for (int stage = (int)RebuildStage.BeforeRender; stage <= (int)RebuildStage.LateBeforeRender; stage++)
                    RebuildQueue(m_GraphicQueue, (RebuildStage)stage);
                for (int i = 0; i < m_GraphicQueue.Count; ++i)
                    m_GraphicQueue[i].OnGraphicRebuilt();
                m_GraphicQueue.Clear();
            }
            finally
            {
                m_GraphicRebuilding = false;
                MaskSearchPass.End();
            }
        }

        // The count is read at every step: an element queued during a stage is rebuilt by the
        // rest of it.
        private static void RebuildQueue(UniqueIndexedList<ICanvasRebuildable> queue, RebuildStage stage)
        {
            for (int j = 0; j < queue.Count; j++)
            {
                ICanvasRebuildable element = queue[j];
                try
                {
                    if (IsElementUsable(element))
                        element.Rebuild(stage);
                }
                catch (Exception e)
                {
                    Debug.LogException(e, element.GetElementTransform());
                }
            }
        }

        private static void DropInvalid(UniqueIndexedList<ICanvasRebuildable> queue, bool layout)
        {
            for (int i = queue.Count - 1; i >= 0; --i)
            {
                ICanvasRebuildable item = queue[i];
                if (item == null)
                {
                    queue.RemoveAt(i);
                    continue;
                }
                if (item.IsElementDestroyed())
                {
                    queue.RemoveAt(i);
                    if (layout)
                        item.OnLayoutRebuilt();
                    else
                        item.OnGraphicRebuilt();
                }
            }
        }

        private static bool IsElementUsable(ICanvasRebuildable element)
        {
            if (element is Object)
                return (element as Object) != null;
            return element != null;
        }

        private static void SortByDepth(UniqueIndexedList<ICanvasRebuildable> queue)
        {
            try
            {
                for (int i = 0; i < queue.Count; ++i)
                    s_ElementDepths[queue[i]] = CountAncestors(queue[i].GetElementTransform());
                queue.Sort(s_CompareByDepth);
            }
            finally
            {
                s_ElementDepths.Clear();
                s_TransformDepths.Clear();
            }
        }

        private static int CompareByDepth(ICanvasRebuildable a, ICanvasRebuildable b)
        {
            return s_ElementDepths[a] - s_ElementDepths[b];
        }

        private static int CountAncestors(Transform child)
        {
            return child == null ? 0 : s_TransformDepths.DepthOf(child);
        }
    }
}
