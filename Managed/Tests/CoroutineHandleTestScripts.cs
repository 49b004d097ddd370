// A behaviour whose coroutine handle the tests keep and then let go of, as the collector would.
using System;
using System.Collections;
using System.Reflection;
using OrlenEngine;

namespace OrlenTests
{
    public class CoroutineHandleScript : MonoBehaviour
    {
        static Coroutine s_Kept;

        IEnumerator TwoSteps()
        {
            yield return null;
            BehaviourLog.Add("stepped");
        }

        public void StartKept() { s_Kept = StartCoroutine(TwoSteps()); }

        // The handle's finaliser, run twice: the second run finds nothing left to release.
        public string FinaliseKeptTwice()
        {
            const BindingFlags kInstance = BindingFlags.Instance | BindingFlags.NonPublic;
            MethodInfo finalize = typeof(Coroutine).GetMethod("Finalize", kInstance);
            FieldInfo pointer = typeof(Coroutine).GetField("m_Ptr", kInstance);
            string failures = "";
            if (s_Kept == null || (IntPtr)pointer.GetValue(s_Kept) == IntPtr.Zero)
                failures += "no record behind the handle\n";
            for (int run = 0; run < 2; ++run)
            {
                try { finalize.Invoke(s_Kept, null); }
                catch (Exception e) { failures += "run " + run + ": " + e + "\n"; }
            }
            if ((IntPtr)pointer.GetValue(s_Kept) != IntPtr.Zero)
                failures += "the handle still points at its record\n";
            s_Kept = null;
            return failures;
        }
    }
}
