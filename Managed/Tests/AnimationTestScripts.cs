// Case tables of the animation scripting API (AnimationBindingsTests) and the behaviours the
// Animator's tests put on animated objects.
using System;
using System.Reflection;
using System.Runtime.Serialization;
using OrlenEngine;
using OrlenTests.MathTypes;

namespace OrlenTests.Animation
{
    public static class AnimationCurveCases
    {
        public static string KeysComeBackSortedByTime()
        {
            Checks c = new Checks();
            AnimationCurve curve = new AnimationCurve(new Keyframe(2, 20), new Keyframe(0, 0), new Keyframe(1, 10));
            Keyframe[] keys = curve.keys;
            c.Same(3, curve.length, "three keys");
            c.Same(3, keys.Length, "three keys back");
            for (int i = 0; i < keys.Length; ++i)
            {
                c.Same((float)i, keys[i].time, "key " + i + " time");
                c.Same(10.0f * i, keys[i].value, "key " + i + " value");
            }
            c.Same(1.0f, curve[1].time, "the indexer reads the sorted key");
            c.Same(20.0f, curve.Evaluate(5), "clamped after the last key");
            c.Same(0.0f, curve.Evaluate(-1), "clamped before the first key");
            return c.Report();
        }

        public static string ACurveWithoutKeysIsEmpty()
        {
            Checks c = new Checks();
            AnimationCurve curve = new AnimationCurve();
            c.Same(0, curve.length, "no keys");
            c.True(curve.keys != null && curve.keys.Length == 0, "an empty array");
            return c.Report();
        }

        public static string KeyIndicesOutsideTheKeysRaiseGetKey()
        {
            Checks c = new Checks();
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 1), new Keyframe(1, 2));
            foreach (int index in new int[] { -1, 2 })
            {
                try
                {
                    Keyframe key = curve[index];
                    c.True(false, "index " + index + " gave a key at " + key.time);
                }
                catch (IndexOutOfRangeException e)
                {
                    c.Same("GetKey", e.Message, "index " + index);
                }
            }
            return c.Report();
        }

        public static string ACurveWithoutStorageRaisesGetRef()
        {
            Checks c = new Checks();
            AnimationCurve curve = (AnimationCurve)FormatterServices.GetUninitializedObject(typeof(AnimationCurve));
            try
            {
                int length = curve.length;
                c.True(false, "a length of " + length);
            }
            catch (NullReferenceException e)
            {
                c.Same("GetRef", e.Message, "length");
            }
            try
            {
                curve.Evaluate(0);
                c.True(false, "evaluated");
            }
            catch (NullReferenceException e)
            {
                c.Same("GetRef", e.Message, "Evaluate");
            }
            GC.SuppressFinalize(curve);
            return c.Report();
        }
    }

    public static class AnimatorCases
    {
        static int Crc32(string text)
        {
            uint crc = 0xFFFFFFFFu;
            foreach (byte b in System.Text.Encoding.UTF8.GetBytes(text))
            {
                crc ^= b;
                for (int k = 0; k < 8; ++k)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return (int)~crc;
        }

        public static string StringToHashIsTheCrc32OfTheText()
        {
            Checks c = new Checks();
            c.Same(0, Animator.StringToHash(null), "null");
            c.Same(0, Animator.StringToHash(""), "empty");
            foreach (string name in new string[] { "Jump", "Base Layer.Run", "Grüße" })
                c.Same(Crc32(name), Animator.StringToHash(name), name);
            return c.Report();
        }

        // Sets and resets triggers on the Animator of the object named "Hero".
        public static string TriggersByName()
        {
            Checks c = new Checks();
            Animator animator = GameObject.Find("Hero").GetComponent<Animator>();
            animator.SetTrigger("Jump");
            animator.SetTrigger("Missing");
            animator.ResetTrigger("Speed");
            c.True(animator.runtimeAnimatorController != null, "the controller's wrapper");
            return c.Report();
        }

        // The clip "Raise", the avatar "Hero Avatar" and the controller "Idle and Wave" of the
        // Animator on "Hero", as the scripts find them.
        public static string AnimationAssetsAreObjectsOfTheirClasses()
        {
            Checks c = new Checks();
            c.True(Named(OrlenEngine.Object.FindObjectsOfType<AnimationClip>(), "Raise"), "the clip among the clips");
            c.True(Named(OrlenEngine.Object.FindObjectsOfType<Avatar>(), "Hero Avatar"), "the avatar among the avatars");
            c.True(Named(OrlenEngine.Object.FindObjectsOfType<RuntimeAnimatorController>(), "Idle and Wave"), "the controller among the controllers");
            RuntimeAnimatorController controller = GameObject.Find("Hero").GetComponent<Animator>().runtimeAnimatorController;
            c.True(controller != null, "the Animator's controller");
            if (controller != null)
                c.Same("Idle and Wave", controller.name, "the controller's name");
            return c.Report();
        }

        private static bool Named<T>(T[] objects, string name) where T : OrlenEngine.Object
        {
            foreach (T found in objects)
                if (found.name == name)
                    return true;
            return false;
        }

        public static string AnimationEventRecords()
        {
            Checks c = new Checks();
            AnimationEvent e = new AnimationEvent();
            c.Same("", e.functionName, "no function");
            c.Same("", e.stringParameter, "no string");
            c.True(!e.isFiredByAnimator && !e.isFiredByLegacy, "fired by nothing yet");
            typeof(AnimationEvent).GetField("m_Source", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(e, 1);
            c.True(e.isFiredByLegacy, "source 1 is a legacy animation");
            AnimatorStateInfo info = e.animatorStateInfo;
            c.Same(0, info.fullPathHash, "a zeroed record");
            return c.Report();
        }
    }
}

namespace OrlenTests
{
    // Float and bool fields an Animator's curves write, counting the notifications.
    public class AnimatedFields : MonoBehaviour
    {
        public float speed;
        public float height;
        public bool flag;
        public int applied;

        void OnDidApplyAnimationProperties() { applied++; }
    }

    // Animation-event handlers of every accepted kind, logging what they received.
    public class EventReceiver : MonoBehaviour
    {
        public static string log = "";

        // What the handlers received since the last call.
        public static string TakeLog()
        {
            string received = log;
            log = "";
            return received;
        }

        void Step() { log += "Step;"; }
        void WithFloat(float value) { log += "Float " + value + ";"; }
        void WithString(string value) { log += "String " + value + ";"; }
        void WithEvent(AnimationEvent e)
        {
            log += "Event " + e.functionName + " source " + (e.isFiredByAnimator ? 2 : 0) + " clip weight " + e.animatorClipInfo.weight + ";";
        }
        void TwoArguments(int a, int b) { log += "Two;"; }
    }

    // Takes root motion over: the built-in motion is not applied.
    public class RootMover : MonoBehaviour
    {
        public int moves;

        void OnAnimatorMove() { moves++; }
    }
}
