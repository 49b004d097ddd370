// A script behaviour and a static holder for unloading unused assets with the managed heap asked.
using OrlenTests.ScriptFields.Engine;

#pragma warning disable 0649

namespace OrlenTests.Unloading
{
    public class HoldingBehaviour : MonoBehaviour
    {
        public Object target;
    }

    public static class StaticHolder
    {
        public static object kept;

        public static void Keep(object value) { kept = value; }
    }
}
