// Case tables of the managed ParticleSystem, run by the script bindings' tests, which look at the
// native systems between the steps: each returns its failed cases, one a line.
using OrlenEngine;
using OrlenTests.Api;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Particles
{
    public static class ParticleSystemCases
    {
        static GameObject s_Root;

        static GameObject Child(string name, GameObject parent, bool withSystem)
        {
            GameObject child = withSystem ? new GameObject(name, typeof(ParticleSystem)) : new GameObject(name);
            child.transform.parent = parent.transform;
            return child;
        }

        // "PS Root" > "PS A" > "PS A1", and "PS Root" > "PS Gap" (no system) > "PS Below Gap".
        public static string BuildHierarchy()
        {
            Checks c = new Checks();
            s_Root = new GameObject("PS Root", typeof(ParticleSystem));
            Child("PS A1", Child("PS A", s_Root, true), true);
            Child("PS Below Gap", Child("PS Gap", s_Root, false), true);
            c.True(s_Root.GetComponent<ParticleSystem>() != null, "the root's system");
            return c.Report();
        }

        public static string StopWithChildren()
        {
            s_Root.GetComponent<ParticleSystem>().Stop();
            return "";
        }

        public static string PlayTheRootAlone()
        {
            s_Root.GetComponent<ParticleSystem>().Play(false);
            return "";
        }

        public static string CallsOnADestroyedSystemThrow()
        {
            Checks c = new Checks();
            ParticleSystem system = s_Root.GetComponent<ParticleSystem>();
            Object.DestroyImmediate(s_Root);
            s_Root = null;
            c.Same("NullReferenceException", Catch.Of(() => system.Play()).Split(':')[0], "Play");
            c.Same("NullReferenceException", Catch.Of(() => system.Play(false)).Split(':')[0], "Play alone");
            c.Same("NullReferenceException", Catch.Of(() => system.Stop()).Split(':')[0], "Stop");
            c.Same("NullReferenceException", Catch.Of(() => system.Stop(false)).Split(':')[0], "Stop alone");
            return c.Report();
        }
    }
}
