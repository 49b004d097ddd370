// Case tables of the canvas update registry, the tweens and the change-aware setters, run by
// UIEventSystemTests: each returns its failed cases, one a line.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // Notes each stage it is rebuilt at and each notice, as "name:what"; what it does at a stage or
    // notice the case decides.
    public class NotingElement : ICanvasRebuildable
    {
        public readonly string name;
        public readonly Transform at;
        public Action<RebuildStage> during;
        public bool throwAtLayout;
        public bool throwOnLayoutNotice;
        public bool destroyed;

        public NotingElement(string name, Transform at)
        {
            this.name = name;
            this.at = at;
        }

        public void Rebuild(RebuildStage stage)
        {
            EventLog.Note(name + ":" + (int)stage);
            if (during != null)
                during(stage);
            if (throwAtLayout && stage == RebuildStage.Layout)
                throw new InvalidOperationException(name + " failed to lay out");
        }

        public Transform GetElementTransform() { return at; }

        public void OnLayoutRebuilt()
        {
            EventLog.Note(name + ":L");
            if (throwOnLayoutNotice)
                throw new InvalidOperationException(name + " failed after layout");
        }

        public void OnGraphicRebuilt() { EventLog.Note(name + ":G"); }

        public bool IsElementDestroyed() { return destroyed; }

        public override string ToString() { return name; }
    }

    // An element that is an engine object: destroying its component takes it out of the run.
    // Notes under a label of its own, which stays readable once the component is destroyed.
    public class NotingBehaviour : MonoBehaviour, ICanvasRebuildable
    {
        public string label;
        public void Rebuild(RebuildStage stage) { EventLog.Note(label + ":" + (int)stage); }
        public Transform GetElementTransform() { return transform; }
        public void OnLayoutRebuilt() { EventLog.Note(label + ":L"); }
        public void OnGraphicRebuilt() { EventLog.Note(label + ":G"); }
        public bool IsElementDestroyed() { return this == null; }
    }

    public class CountingClipper : IRectClipper
    {
        public int passes;
        public void ApplyClipping() { passes++; }
    }

    // Counts how often the registry asks for its transform, and notes its level at the layout stage.
    public class LevelledElement : ICanvasRebuildable
    {
        public readonly int level;
        public readonly Transform at;
        public readonly List<int> laidOut;
        public int asked;

        public LevelledElement(int level, Transform at, List<int> laidOut)
        {
            this.level = level;
            this.at = at;
            this.laidOut = laidOut;
        }

        public void Rebuild(RebuildStage stage)
        {
            if (stage == RebuildStage.Layout)
                laidOut.Add(level);
        }

        public Transform GetElementTransform()
        {
            asked++;
            return at;
        }

        public void OnLayoutRebuilt() { }
        public void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return false; }
    }

    public static class RebuildRegistryCases
    {
        // Runs one canvas update of the registry, empties the log first.
        static string Run()
        {
            EventLog.Take();
            Canvas.ForceUpdateCanvases();
            return EventLog.Take();
        }

        public static string LayoutRunsRootFirstThenGraphicsInQueueOrder()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                GameObject root = scene.Make("Root");
                GameObject one = scene.Make("One", root);
                GameObject two = scene.Make("Two", one);
                GameObject three = scene.Make("Three", two);
                NotingElement deep = new NotingElement("d3", three.transform);
                NotingElement shallow = new NotingElement("d1", one.transform);
                NotingElement middle = new NotingElement("d2", two.transform);
                c.True(CanvasRebuildRegistry.TryQueueLayoutRebuild(deep), "the first queuing is taken");
                c.True(!CanvasRebuildRegistry.TryQueueLayoutRebuild(deep), "the second is not");
                CanvasRebuildRegistry.QueueLayoutRebuild(shallow);
                CanvasRebuildRegistry.QueueLayoutRebuild(middle);
                NotingElement late = new NotingElement("late", root.transform);
                shallow.during = stage =>
                {
                    if (stage == RebuildStage.Layout)
                        CanvasRebuildRegistry.QueueLayoutRebuild(late);
                };

                NotingElement g1 = new NotingElement("g1", three.transform);
                NotingElement g2 = new NotingElement("g2", root.transform);
                CanvasRebuildRegistry.QueueGraphicRebuild(g1);
                c.True(CanvasRebuildRegistry.TryQueueGraphicRebuild(g2), "a graphic is taken");
                CanvasRebuildRegistry.QueueGraphicRebuild(g1);
                c.Same("d1:0 d2:0 d3:0 d1:1 d2:1 d3:1 late:1 d1:2 d2:2 d3:2 late:2 d1:L d2:L d3:L late:L g1:3 g2:3 g1:4 g2:4 g1:G g2:G", Run(),
                       "layout by depth, each once a stage, an element queued at Layout joins from there; graphics in queue order");
                c.Same("", Run(), "both queues are empty after a run");
                c.True(!CanvasRebuildRegistry.IsLayoutRebuildRunning() && !CanvasRebuildRegistry.IsGraphicRebuildRunning(), "no run is going on");
            }
            return c.Report();
        }

        // The parent reads the registry made working out depths, read from its private counter.
        static long DepthParentReads()
        {
            FieldInfo field = typeof(CanvasRebuildRegistry).GetField("s_TransformDepths", BindingFlags.Static | BindingFlags.NonPublic);
            object depths = field != null ? field.GetValue(null) : null;
            FieldInfo reads = depths != null ? depths.GetType().GetField("parentReads", BindingFlags.Instance | BindingFlags.NonPublic) : null;
            return reads != null ? (long)reads.GetValue(depths) : -1;
        }

        // A chain of levels with an element on each, queued deepest first; the parent reads of the
        // layout sort, or -1 with a failed check when it is wrong.
        static long SortChain(Checks c, int levels)
        {
            using (TestScene scene = new TestScene())
            {
                List<int> laidOut = new List<int>();
                List<LevelledElement> elements = new List<LevelledElement>();
                GameObject node = null;
                for (int level = 0; level < levels; level++)
                {
                    node = scene.Make("Level" + level, node);
                    elements.Add(new LevelledElement(level, node.transform, laidOut));
                }
                for (int i = elements.Count - 1; i >= 0; i--)
                    CanvasRebuildRegistry.QueueLayoutRebuild(elements[i]);
                long before = DepthParentReads();
                Run();
                long reads = DepthParentReads() - before;
                c.Same(levels, laidOut.Count, levels + " levels: each laid out once");
                bool ordered = true;
                for (int i = 0; i < laidOut.Count; i++)
                    ordered = ordered && laidOut[i] == i;
                c.True(ordered, levels + " levels: laid out root first");
                int asked = 0;
                foreach (LevelledElement element in elements)
                    asked = Math.Max(asked, element.asked);
                c.Same(1, asked, levels + " levels: each element's transform asked for once a sort");
                return before < 0 ? -1 : reads;
            }
        }

        public static string TheLayoutSortReadsEachDepthOnce()
        {
            Checks c = new Checks();
            long small = SortChain(c, 300);
            long large = SortChain(c, 600);
            c.GrowsLinearly(small, large, "parent reads");
            c.True(small <= 300, "one parent read a level: " + small);
            return c.Report();
        }

        // Logs "Trying to add ..." once for the refused graphic.
        public static string AGraphicQueuedDuringTheGraphicStagesIsRefused()
        {
            Checks c = new Checks();
            NotingElement refused = new NotingElement("refused", null);
            NotingElement host = new NotingElement("host", null);
            bool answer = true;
            host.during = stage =>
            {
                if (stage == RebuildStage.BeforeRender)
                {
                    answer = CanvasRebuildRegistry.TryQueueGraphicRebuild(refused);
                    c.True(CanvasRebuildRegistry.IsGraphicRebuildRunning() && !CanvasRebuildRegistry.IsLayoutRebuildRunning(), "inside the graphic stages");
                }
            };
            CanvasRebuildRegistry.QueueGraphicRebuild(host);
            c.Same("host:3 host:4 host:G", Run(), "the refused element is not rebuilt");
            c.True(!answer, "the try form says no");
            c.True(CanvasRebuildRegistry.TryQueueGraphicRebuild(refused), "after the run it is taken");
            c.Same("refused:3 refused:4 refused:G", Run(), "and rebuilt in the next");
            return c.Report();
        }

        // Logs one exception, for the Layout stage of "thrower".
        public static string DestroyedElementsAreDroppedAndAFailingRebuildStopsNoOther()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                NotingBehaviour gone = scene.Make("gone").AddComponent<NotingBehaviour>();
                gone.label = "gone";
                NotingBehaviour between = scene.Make("between").AddComponent<NotingBehaviour>();
                between.label = "between";
                NotingElement marked = new NotingElement("marked", null);
                NotingElement thrower = new NotingElement("thrower", null);
                NotingElement after = new NotingElement("after", null);
                thrower.throwAtLayout = true;
                thrower.during = stage =>
                {
                    if (stage == RebuildStage.Layout && between != null)
                        Object.DestroyImmediate(between);
                };
                CanvasRebuildRegistry.QueueLayoutRebuild(gone);
                CanvasRebuildRegistry.QueueLayoutRebuild(marked);
                CanvasRebuildRegistry.QueueLayoutRebuild(thrower);
                CanvasRebuildRegistry.QueueLayoutRebuild(between);
                CanvasRebuildRegistry.QueueLayoutRebuild(after);
                Object.DestroyImmediate(gone);
                marked.destroyed = true;
                // The three left have one depth, so their order among each other is the sort's.
                string log = " " + Run() + " ";
                c.True(log.StartsWith(" marked:L gone:L "), "destroyed elements are dropped first, from the last, and told their queue's notice:" + log);
                c.True(!log.Contains("gone:0") && !log.Contains("marked:0"), "and never rebuilt:" + log);
                foreach (string seen in new[] { " thrower:1 ", " after:1 ", " thrower:2 ", " after:2 ", " between:L " })
                    c.True(log.Contains(seen), "a failing rebuild stops no other, a destroyed element is still told:" + seen + "in" + log);
                c.True(!log.Contains(" between:2 "), "an element destroyed between stages is skipped by the later ones:" + log);
            }
            return c.Report();
        }

        public static string ClippingRunsInEveryUpdateAndTheFlagsComeDownWhenANoticeThrows()
        {
            Checks c = new Checks();
            CountingClipper clipper = new CountingClipper();
            RectClipperRegistry.Register(clipper);
            RectClipperRegistry.Register(clipper);
            c.Same("", Run(), "nothing queued, nothing rebuilt");
            c.Same(1, clipper.passes, "the clipping step still ran, once per registered clipper");

            NotingElement failing = new NotingElement("failing", null);
            failing.throwOnLayoutNotice = true;
            CanvasRebuildRegistry.QueueLayoutRebuild(failing);
            string thrown = "nothing";
            try
            {
                Canvas.ForceUpdateCanvases();
            }
            catch (InvalidOperationException e)
            {
                thrown = e.Message;
            }
            c.Same("failing failed after layout", thrown, "a failing completion notice leaves the run");
            c.True(!CanvasRebuildRegistry.IsLayoutRebuildRunning(), "the layout flag came down all the same");
            NotingElement graphic = new NotingElement("graphic", null);
            c.True(CanvasRebuildRegistry.TryQueueGraphicRebuild(graphic), "graphics can still queue");
            failing.throwOnLayoutNotice = false;
            c.Same("failing:0 failing:1 failing:2 failing:L graphic:3 graphic:4 graphic:G", Run(), "the unfinished layout queue runs again in the next update");
            c.Same(2, clipper.passes, "clipping ran in the update that completed, not in the one that threw");
            RectClipperRegistry.Unregister(clipper);
            Run();
            c.Same(2, clipper.passes, "an unregistered clipper is not run");
            return c.Report();
        }
    }

    public static class TweenCases
    {
        static string Show(Color c) { return c.r + "," + c.g + "," + c.b + "," + c.a; }

        public static string ChannelsMoveAsTheirModeSays()
        {
            Checks c = new Checks();
            Color seen = Color.clear;
            ColorTweenSpec spec = new ColorTweenSpec { startColor = new Color(1, 0, 0, 1), targetColor = new Color(0, 0, 1, 0) };
            spec.AddChangeListener(v => seen = v);
            c.True(spec.HasTarget(), "a listener makes a target");
            foreach (var row in new[] {
                Tuple.Create(ColorTweenChannels.All, 0.5f, "0.5,0,0.5,0.5"),
                Tuple.Create(ColorTweenChannels.ColorOnly, 0.5f, "0.5,0,0.5,1"),
                Tuple.Create(ColorTweenChannels.AlphaOnly, 0.5f, "1,0,0,0.5"),
                Tuple.Create(ColorTweenChannels.All, 2.0f, "0,0,1,0") })
            {
                spec.tweenMode = row.Item1;
                spec.ApplyProgress(row.Item2);
                c.Same(row.Item3, Show(seen), row.Item1 + " at " + row.Item2);
            }
            float value = -1;
            FloatTweenSpec floats = new FloatTweenSpec { startValue = 2, targetValue = 4 };
            floats.ApplyProgress(0.5f);
            c.True(!floats.HasTarget(), "no listener, nothing to tell");
            floats.AddChangeListener(v => value = v);
            floats.ApplyProgress(0.25f);
            c.Same(2.5f, value, "a float a quarter of the way");
            return c.Report();
        }

        // The routine on its own, on the scaled clock: one frame's share at the first step, the
        // end value twice at the end.
        public static string ARoutineStepsByTheFramesDeltaAndDeliversTheEndTwice()
        {
            Checks c = new Checks();
            Frames.WarmClock();
            Frames.Next(0.1f);
            List<float> seen = new List<float>();
            FloatTweenSpec spec = new FloatTweenSpec { startValue = 0, targetValue = 1, duration = 0.25f };
            spec.AddChangeListener(seen.Add);
            TweenRoutine<FloatTweenSpec> routine = new TweenRoutine<FloatTweenSpec>(spec);
            spec.targetValue = 100;
            int steps = 0;
            while (routine.MoveNext() && steps < 10)
                steps++;
            c.Same(3, steps, "three frames to cross a quarter second at a tenth each");
            c.Same("0.4 0.8 1 1", string.Join(" ", seen.ConvertAll(v => v.ToString("0.##")).ToArray()),
                   "each step the fraction gone, the end value on two steps, the caller's later change unseen");
            c.True(!routine.MoveNext(), "a finished routine stays finished");

            FloatTweenSpec silent = new FloatTweenSpec { duration = 1 };
            c.True(!new TweenRoutine<FloatTweenSpec>(silent).MoveNext(), "a spec without listener ends at once");
            return c.Report();
        }

        // Logs the driver's warning once.
        public static string ADriverRunsOneTweenAtATimeAndFinishesAtOnceOnAnInactiveHost()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                SetterHost host = scene.Make("Host").AddComponent<SetterHost>();
                TweenDriver<FloatTweenSpec> driver = new TweenDriver<FloatTweenSpec>();
                List<string> seen = new List<string>();
                FloatTweenSpec first = new FloatTweenSpec { startValue = 0, targetValue = 1, duration = 1 };
                first.AddChangeListener(v => seen.Add("a" + v.ToString("0.#")));
                FloatTweenSpec second = new FloatTweenSpec { startValue = 10, targetValue = 20, duration = 1 };
                second.AddChangeListener(v => seen.Add("b" + v.ToString("0.#")));

                driver.Run(first);
                c.Same(0, seen.Count, "without a host nothing runs");
                driver.Attach(host);
                Frames.WarmClock();
                Frames.Next(0.1f);
                driver.Run(first);
                Frames.Next(0.1f);
                TestInput.RunCoroutines();
                driver.Run(second);
                Frames.Next(0.1f);
                TestInput.RunCoroutines();
                c.Same("a0.1 a0.2 b11 b12", string.Join(" ", seen.ToArray()), "the second tween stopped the first");

                seen.Clear();
                host.gameObject.SetActive(false);
                driver.Run(first);
                c.Same("a1", string.Join(" ", seen.ToArray()), "an inactive host gets the end value at once");
                Frames.Next(0.1f);
                TestInput.RunCoroutines();
                c.Same(1, seen.Count, "and no routine runs");
            }
            return c.Report();
        }
    }

    public struct SetterRecord
    {
        public int number;
        public float amount;
    }

    public class SetterHost : MonoBehaviour
    {
    }

    public static class SetterCases
    {
        public static string SettersReportOnlyRealChanges()
        {
            Checks c = new Checks();
            float f = 1;
            c.True(ValueSetters.SetValueIfChanged(ref f, float.NaN), "1 to NaN is a change");
            c.True(!ValueSetters.SetValueIfChanged(ref f, float.NaN), "NaN to NaN is none");
            f = 0;
            c.True(!ValueSetters.SetValueIfChanged(ref f, -0.0f), "-0 over 0 is none");
            Color colour = new Color(float.NaN, 0, 0, 1);
            c.True(ValueSetters.SetColorIfChanged(ref colour, new Color(float.NaN, 0, 0, 1)), "a NaN channel is always a change");
            colour = Color.white;
            c.True(!ValueSetters.SetColorIfChanged(ref colour, new Color(1, 1, 1, 1)), "equal channels are none");
            c.True(ValueSetters.SetColorIfChanged(ref colour, new Color(1, 1, 1, 0.5f)) && colour.a == 0.5f, "one channel changes and is stored");
            SetterRecord record = new SetterRecord { number = 3, amount = 0.5f };
            c.True(!ValueSetters.SetValueIfChanged(ref record, new SetterRecord { number = 3, amount = 0.5f }), "an equal record is none");
            c.True(ValueSetters.SetValueIfChanged(ref record, new SetterRecord { number = 4, amount = 0.5f }) && record.number == 4, "a changed record is stored whole");

            using (TestScene scene = new TestScene())
            {
                GameObject go = scene.Make("Dead");
                SetterHost dead = go.AddComponent<SetterHost>();
                Object.DestroyImmediate(dead);
                SetterHost stored = null;
                c.True(!ValueSetters.SetReferenceIfChanged(ref stored, null), "none over none is none");
                c.True(ValueSetters.SetReferenceIfChanged(ref stored, dead), "a destroyed object over none is a change");
                c.True(!ValueSetters.SetReferenceIfChanged(ref stored, null), "none over a destroyed object is none, by the engine's equality");

                SetterHost added = ComponentUtility.FindOrAddComponent<SetterHost>(go);
                c.True(added != null && added != dead, "a new component in place of the destroyed one");
                c.True(ComponentUtility.FindOrAddComponent<SetterHost>(go) == added, "found, not added, the second time");
            }
            return c.Report();
        }
    }
}

namespace OrlenTests.UI
{
    // Layout participants that note each pass they are run in as "name:pass".
    public class NotingSizeSource : MonoBehaviour, ILayoutSizeSource
    {
        public virtual void ComputeHorizontalSizes() { EventLog.Note(name + ":CH"); }
        public virtual void ComputeVerticalSizes() { EventLog.Note(name + ":CV"); }
        public float minWidth { get { return -1; } }
        public float preferredWidth { get { return -1; } }
        public float flexibleWidth { get { return -1; } }
        public float minHeight { get { return -1; } }
        public float preferredHeight { get { return -1; } }
        public float flexibleHeight { get { return -1; } }
        public int layoutPriority { get { return 0; } }
    }

    public class NotingGroup : NotingSizeSource, ILayoutGroupDriver
    {
        public void ApplyHorizontalLayout() { EventLog.Note(name + ":AH"); }
        public void ApplyVerticalLayout() { EventLog.Note(name + ":AV"); }
    }

    public class NotingFitter : MonoBehaviour, ILayoutSelfDriver
    {
        public void ApplyHorizontalLayout() { EventLog.Note(name + ":FitH"); }
        public void ApplyVerticalLayout() { EventLog.Note(name + ":FitV"); }
    }

    // A vertical group of the library (one that says when it is disabled or moved) that notes its
    // horizontal size pass.
    public class NotingVerticalGroup : VerticalLayoutGroup
    {
        public override void ComputeHorizontalSizes()
        {
            EventLog.Note(name + ":CH");
            base.ComputeHorizontalSizes();
        }
    }

    public static class LayoutRebuildCases
    {
        static string Run()
        {
            EventLog.Take();
            Canvas.ForceUpdateCanvases();
            return EventLog.Take();
        }

        public static string RebuildsStartAtTheTopOfTheActiveGroupChain()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform outer = scene.MakeRect("V", null, new Vector2(100, 100));
                NotingGroup vertical = outer.gameObject.AddComponent<NotingGroup>();
                RectTransform inner = scene.MakeRect("H", outer, new Vector2(50, 50));
                inner.gameObject.AddComponent<NotingGroup>();
                RectTransform text = scene.MakeRect("T", inner, new Vector2(10, 10));
                text.gameObject.AddComponent<NotingSizeSource>();
                RectTransform plain = scene.MakeRect("P", inner, new Vector2(10, 10));
                scene.MakeRect("Below", plain, new Vector2(5, 5)).gameObject.AddComponent<NotingSizeSource>();
                Run();

                LayoutRootRebuild.RequestLayoutRebuild(text);
                LayoutRootRebuild.RequestLayoutRebuild(inner);
                c.Same("T:CH H:CH V:CH V:AH H:AH T:CV H:CV V:CV V:AV H:AV", Run(),
                       "one rebuild from the outer group: sizes children first, layout parents first, horizontal before vertical");
                vertical.enabled = false;
                LayoutRootRebuild.RequestLayoutRebuild(text);
                c.Same("T:CH H:CH H:AH T:CV H:CV H:AV", Run(), "with the outer group off, from the inner one");
                LayoutRootRebuild.RequestLayoutRebuild(text);
                LayoutRootRebuild.RebuildLayoutNow(text);
                c.Same("T:CH T:CV", EventLog.Take(), "at once, on the root asked for");
                c.Same("T:CH H:CH H:AH T:CV H:CV H:AV", Run(), "the queued one still runs");

                RectTransform lone = scene.MakeRect("Lone", null, new Vector2(10, 10));
                lone.gameObject.AddComponent<NotingSizeSource>();
                LayoutRootRebuild.RequestLayoutRebuild(lone);
                c.Same("", Run(), "a lone size source without a driver queues nothing");

                lone.gameObject.AddComponent<NotingGroup>();
                lone.gameObject.AddComponent<NotingFitter>();
                LayoutRootRebuild.RequestLayoutRebuild(lone);
                c.Same("Lone:CH Lone:CH Lone:FitH Lone:AH Lone:CV Lone:CV Lone:FitV Lone:AV", Run(), "a fitter before a group on one object");
            }
            return c.Report();
        }

        // Between two canvas updates the groups of a chain may leave, move or join after a request
        // climbed through them; a later request still finds the root the chain has then.
        public static string ALaterRequestFindsTheRootAsTheChainIsNow()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform a = scene.MakeRect("A", null, new Vector2(100, 100));
                a.gameObject.AddComponent<NotingVerticalGroup>();
                RectTransform b = scene.MakeRect("B", a, new Vector2(100, 100));
                NotingVerticalGroup middle = b.gameObject.AddComponent<NotingVerticalGroup>();
                RectTransform cRect = scene.MakeRect("C", b, new Vector2(100, 100));
                cRect.gameObject.AddComponent<NotingVerticalGroup>();
                RectTransform text = scene.MakeRect("T", cRect, new Vector2(10, 10));
                text.gameObject.AddComponent<NotingSizeSource>();
                RectTransform holder = scene.MakeRect("Holder", null, new Vector2(100, 100));
                RectTransform x = scene.MakeRect("X", holder, new Vector2(100, 100));
                NotingGroup other = x.gameObject.AddComponent<NotingGroup>();
                RectTransform y = scene.MakeRect("Y", x, new Vector2(100, 100));
                y.gameObject.AddComponent<NotingVerticalGroup>();
                RectTransform z = scene.MakeRect("Z", scene.MakeRect("Holder2", null, new Vector2(100, 100)), new Vector2(100, 100));
                z.gameObject.AddComponent<NotingGroup>();
                Run();

                LayoutRootRebuild.RequestLayoutRebuild(text);
                middle.enabled = false;
                LayoutRootRebuild.RequestLayoutRebuild(text);
                c.Same("A:CH T:CH C:CH T:CV", Run(), "a group disabled below the root: the outer root stops there, the inner chain is its own");

                middle.enabled = true;
                Run();
                LayoutRootRebuild.RequestLayoutRebuild(text);
                cRect.SetParent(z, false);
                LayoutRootRebuild.RequestLayoutRebuild(text);
                c.Same("B:CH A:CH T:CH C:CH Z:CH Z:AH T:CV Z:CV Z:AV", Run(), "a group moved under another chain: from that chain's root");

                cRect.SetParent(y, false);
                other.enabled = false;
                Run();
                LayoutRootRebuild.RequestLayoutRebuild(text);
                other.enabled = true;
                LayoutRootRebuild.RequestLayoutRebuild(text);
                c.Same("T:CH C:CH Y:CH X:CH X:AH T:CV X:CV X:AV T:CH C:CH Y:CH T:CV", Run(),
                       "a group of its own enabled above the root without a request: from the new top");
            }
            return c.Report();
        }

        // The parent reads of the climbs to the layout roots, from their private counter; -1 when
        // there is none.
        static long ClimbParentReads()
        {
            Type chains = typeof(LayoutRootRebuild).Assembly.GetType("OrlenEngine.UI.LayoutRootChains");
            FieldInfo field = chains != null ? chains.GetField("s_ParentReads", BindingFlags.Static | BindingFlags.NonPublic) : null;
            return field != null ? (long)field.GetValue(null) : -1;
        }

        // A chain of levels on a canvas, a vertical group on each (and a fitter taking the preferred
        // size both ways, when asked), each added top down as a load enables them, laid out and torn
        // down deepest first as a scene is; the climbs' parent reads, or -1 with a failed check
        // when the layout is wrong.
        static long GroupChain(Checks c, int levels, bool fitters)
        {
            long before = ClimbParentReads();
            string what = levels + (fitters ? " levels of groups and fitters: " : " levels of groups: ");
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                RectTransform top = null;
                RectTransform level = null;
                for (int i = 0; i < levels; i++)
                {
                    level = scene.MakeRect("Level" + i, level != null ? level : canvas.transform, new Vector2(50, 50));
                    top = top != null ? top : level;
                    level.gameObject.AddComponent<VerticalLayoutGroup>();
                    if (fitters)
                    {
                        ContentSizeFitter fitter = level.gameObject.AddComponent<ContentSizeFitter>();
                        fitter.horizontalFit = ContentSizeFitter.SizeFitMode.UsePreferredSize;
                        fitter.verticalFit = ContentSizeFitter.SizeFitMode.UsePreferredSize;
                    }
                }
                LayoutElement content = scene.MakeRect("Content", level, new Vector2(10, 10)).gameObject.AddComponent<LayoutElement>();
                content.preferredWidth = 30;
                content.preferredHeight = 20;
                UIScene.Settle();
                string expected = fitters ? "30 20" : "50 50";
                c.Same(expected, top.rect.width + " " + top.rect.height, what + "the top");
                c.Same(expected, level.rect.width + " " + level.rect.height, what + "the deepest level, filling its parent or fitted to the content");
            }
            long reads = ClimbParentReads() - before;
            return before < 0 ? -1 : reads;
        }

        // A chain of levels on a canvas, each an image with a vertical group, at its father's
        // lower-left corner as stored, so that the first layout moves every level: the transforms
        // that layout's announcements reach, or -1 with a failed check when the layout is wrong.
        static long ImageGroupChainAnnouncements(Checks c, int levels)
        {
            string what = levels + " levels of images with groups: ";
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                RectTransform top = null;
                RectTransform level = null;
                for (int i = 0; i < levels; i++)
                {
                    level = scene.MakeRect("Level" + i, level != null ? level : canvas.transform, new Vector2(100, 100));
                    level.anchorMin = Vector2.zero;
                    level.anchorMax = Vector2.zero;
                    level.pivot = Vector2.zero;
                    top = top != null ? top : level;
                    level.gameObject.AddComponent<Image>();
                    level.gameObject.AddComponent<VerticalLayoutGroup>();
                }
                long before = TestInput.AnnouncementVisits();
                UIScene.Settle();
                long visits = TestInput.AnnouncementVisits() - before;
                c.Same("0 -100 1", level.anchoredPosition.x + " " + level.anchoredPosition.y + " " + level.anchorMin.y, what + "the deepest level placed at its father's top");
                c.Same("100 100", level.rect.width + " " + level.rect.height, what + "the deepest level's size");
                return visits;
            }
        }

        public static string AChainOfImageGroupsLaysOutWithAnnouncementsLinearInIt()
        {
            Checks c = new Checks();
            long small = ImageGroupChainAnnouncements(c, 200);
            long large = ImageGroupChainAnnouncements(c, 400);
            c.GrowsLinearly(small, large, "transforms announced to");
            return c.Report();
        }

        public static string AChainOfGroupsFindsItsRootInStepsLinearInIt()
        {
            Checks c = new Checks();
            foreach (bool fitters in new[] { false, true })
            {
                long small = GroupChain(c, 200, fitters);
                long large = GroupChain(c, 400, fitters);
                c.GrowsLinearly(small, large, fitters ? "parent reads with fitters" : "parent reads");
            }
            return c.Report();
        }
    }
}
