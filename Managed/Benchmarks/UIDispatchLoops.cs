using System;
using System.Collections.Generic;
using OrlenEngine;
using OrlenEngine.UI;

namespace OrlenBenchmarks
{
    // A pointer-down handler that only counts.
    public class PressCounter : MonoBehaviour, PointerDownHandler
    {
        public static int s_Presses;
        public void OnPointerDown(UIPointerEventData eventData) { s_Presses++; }
    }

    // One press sent to each of 1,000 objects through the UI event dispatch, against calling the
    // same handlers through their interface directly.
    public static class UIDispatchLoops
    {
        public const int kTargets = 1000;
        private static readonly List<GameObject> s_Targets = new List<GameObject>();
        private static readonly List<PointerDownHandler> s_Handlers = new List<PointerDownHandler>();
        private static UIPointerEventData s_Press;

        // Makes the objects and warms both loops; answers the managed bytes a warm run of each
        // allocated (0, or the benchmark refuses to run), or -1 when a press went missing.
        public static long SetUp()
        {
            for (int i = 0; i < kTargets; i++)
            {
                GameObject target = new GameObject("Target" + i);
                s_Targets.Add(target);
                s_Handlers.Add(target.AddComponent<PressCounter>());
            }
            s_Press = new UIPointerEventData(null);
            DispatchPress(1);
            DirectPress(1);
            PressCounter.s_Presses = 0;
            long before = GC.GetTotalMemory(false);
            DispatchPress(20);
            DirectPress(20);
            long allocated = GC.GetTotalMemory(false) - before;
            return PressCounter.s_Presses == 40 * kTargets ? allocated : -1;
        }

        public static void DispatchPress(int steps)
        {
            for (int step = 0; step < steps; step++)
            {
                for (int i = 0; i < s_Targets.Count; i++)
                    EventDispatcher.SendToObject(s_Targets[i], s_Press, EventDispatcher.pointerDownHandler);
            }
        }

        public static void DirectPress(int steps)
        {
            for (int step = 0; step < steps; step++)
            {
                for (int i = 0; i < s_Handlers.Count; i++)
                    s_Handlers[i].OnPointerDown(s_Press);
            }
        }
    }
}
