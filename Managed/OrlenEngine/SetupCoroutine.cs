using System;
using System.Reflection;

namespace OrlenEngine
{
    // The engine starts coroutines named by a string through these.
    internal class SetupCoroutine
    {
        const BindingFlags kInstanceFlags = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        const BindingFlags kStaticFlags = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
                arguments = new object[] { variable };
            return behaviour.GetType().InvokeMember(name, kInstanceFlags, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
                arguments = new object[] { variable };
            return klass.InvokeMember(name, kStaticFlags, null, null, arguments, null, null, null);
        }
    }
}
