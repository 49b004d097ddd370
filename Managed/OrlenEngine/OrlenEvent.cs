using System;
using System.Reflection;
using OrlenEngine.Serialization;

namespace OrlenEngine
{
    // An event field of a component: persistent calls stored with the scene, bound on the first
    // invocation after a read, then the listeners code adds. Main thread only.
    [Serializable]
    public abstract class OrlenEventBase : ISerializationCallbackReceiver
    {
        private InvokableCallList calls;
        [FormerlySerializedAs("m_PersistentListeners"), SerializeField]
        private PersistentCallGroup m_PersistentCalls;
        // Only stored: the run-time type's assembly-qualified name.
#pragma warning disable 414
        [SerializeField]
        private string m_TypeName;
#pragma warning restore 414
        private bool callsDirty = true;

        // Stored calls bind only to public instance methods: data picks the method by name.
        private const BindingFlags kPersistentMethodFlags = BindingFlags.Instance | BindingFlags.Public;
        private const string kEngineAssemblyName = "OrlenEngine";

        protected OrlenEventBase()
        {
            callsDirty = true;
            calls = new InvokableCallList();
            m_PersistentCalls = new PersistentCallGroup();
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        public virtual void OnBeforeSerialize() { }

        public virtual void OnAfterDeserialize()
        {
            MarkPersistentCallsDirty();
            m_TypeName = GetType().AssemblyQualifiedName;
        }

        protected abstract MethodInfo FindEventMethod(string name, object targetObj);
        internal abstract InvokableCallBase CreateCall(object target, MethodInfo method);

        internal MethodInfo FindMethod(PersistentCall call)
        {
            Type objectType = ResolveArgumentType(call.arguments.objectArgumentAssemblyTypeName);
            return FindMethod(call.methodName, call.target, call.mode, objectType);
        }

        internal MethodInfo FindMethod(string name, object listener, PersistentCallMode mode, Type argumentType)
        {
            switch (mode)
            {
                case PersistentCallMode.EventArguments:
                    return FindEventMethod(name, listener);
                case PersistentCallMode.NoArguments:
                    return FindValidMethod(listener, name, new Type[0]);
                case PersistentCallMode.ObjectArgument:
                    return FindValidMethod(listener, name, new[] { argumentType ?? typeof(Object) });
                case PersistentCallMode.IntArgument:
                    return FindValidMethod(listener, name, new[] { typeof(int) });
                case PersistentCallMode.FloatArgument:
                    return FindValidMethod(listener, name, new[] { typeof(float) });
                case PersistentCallMode.StringArgument:
                    return FindValidMethod(listener, name, new[] { typeof(string) });
                case PersistentCallMode.BoolArgument:
                    return FindValidMethod(listener, name, new[] { typeof(bool) });
                default:
                    return null;
            }
        }

        // The type a stored name gives, among the assemblies already loaded (a name never loads
        // one): in the engine's assembly when the name names none, else in the one it names; then
        // the bare name in every loaded assembly. The engine Object type when nothing matches.
        internal static Type ResolveArgumentType(string assemblyTypeName)
        {
            if (string.IsNullOrEmpty(assemblyTypeName))
                return typeof(Object);
            int comma = assemblyTypeName.IndexOf(',');
            string typeName = (comma < 0 ? assemblyTypeName : assemblyTypeName.Substring(0, comma)).Trim();
            string assemblyName = comma < 0 ? kEngineAssemblyName : assemblyTypeName.Substring(comma + 1).Trim();
            Type found = FindLoadedType(typeName, assemblyName);
            if (found == null && comma < 0)
                found = FindLoadedType(typeName, null);
            return found ?? typeof(Object);
        }

        private static Type FindLoadedType(string typeName, string assemblyName)
        {
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (assemblyName != null && assembly.GetName().Name != assemblyName)
                    continue;
                Type type = assembly.GetType(typeName, false);
                if (type != null)
                    return type;
            }
            return null;
        }

        // A public instance method of that name and exactly those parameter types on the target's
        // class or a base class; each parameter agrees with the requested type on being primitive.
        public static MethodInfo FindValidMethod(object obj, string functionName, Type[] argumentTypes)
        {
            Type type = obj.GetType();
            while (type != typeof(object) && type != null)
            {
                MethodInfo method = type.GetMethod(functionName, kPersistentMethodFlags, null, argumentTypes, null);
                if (method != null)
                {
                    ParameterInfo[] parameters = method.GetParameters();
                    bool agree = true;
                    for (int i = 0; i < parameters.Length; i++)
                    {
                        if (argumentTypes[i].IsPrimitive != parameters[i].ParameterType.IsPrimitive)
                        {
                            agree = false;
                            break;
                        }
                    }
                    if (agree)
                        return method;
                }
                type = type.BaseType;
            }
            return null;
        }

        protected void AddCall(InvokableCallBase call) { calls.AddListener(call); }

        protected void RemoveListener(object targetObj, MethodInfo method) { calls.RemoveListener(targetObj, method); }

        protected void Invoke(object[] parameters)
        {
            RebuildPersistentCalls();
            calls.Invoke(parameters);
        }

        protected void RebuildPersistentCalls()
        {
            if (!callsDirty)
                return;
            m_PersistentCalls.Initialize(calls, this);
            callsDirty = false;
        }

        protected void MarkPersistentCallsDirty()
        {
            calls.ClearPersistent();
            callsDirty = true;
        }

        public int GetPersistentEventCount() { return m_PersistentCalls.Count; }

        public override string ToString() { return base.ToString() + " " + GetType().FullName; }
    }

    [Serializable]
    public class OrlenEvent : OrlenEventBase
    {
        private readonly object[] invokeArray = new object[0];

        public void AddListener(OrlenAction call) { AddCall(new InvokableCall(call)); }
        public void RemoveListener(OrlenAction call) { RemoveListener(call.Target, InvokableCallBase.GetDelegateMethod(call)); }
        public void Invoke() { Invoke(invokeArray); }

        protected override MethodInfo FindEventMethod(string name, object targetObj) { return FindValidMethod(targetObj, name, new Type[0]); }
        internal override InvokableCallBase CreateCall(object target, MethodInfo method) { return new InvokableCall(target, method); }
    }

    [Serializable]
    public class OrlenEvent<T0> : OrlenEventBase
    {
        private readonly object[] invokeArray = new object[1];

        public void AddListener(OrlenAction<T0> call) { AddCall(new InvokableCall<T0>(call)); }
        public void RemoveListener(OrlenAction<T0> call) { RemoveListener(call.Target, InvokableCallBase.GetDelegateMethod(call)); }

        public void Invoke(T0 arg0)
        {
            invokeArray[0] = arg0;
            Invoke(invokeArray);
        }

        protected override MethodInfo FindEventMethod(string name, object targetObj)
        {
            return FindValidMethod(targetObj, name, new[] { typeof(T0) });
        }
        internal override InvokableCallBase CreateCall(object target, MethodInfo method) { return new InvokableCall<T0>(target, method); }
    }

    [Serializable]
    public class OrlenEvent<T0, T1> : OrlenEventBase
    {
        private readonly object[] invokeArray = new object[2];

        public void AddListener(OrlenAction<T0, T1> call) { AddCall(new InvokableCall<T0, T1>(call)); }
        public void RemoveListener(OrlenAction<T0, T1> call) { RemoveListener(call.Target, InvokableCallBase.GetDelegateMethod(call)); }

        public void Invoke(T0 arg0, T1 arg1)
        {
            invokeArray[0] = arg0;
            invokeArray[1] = arg1;
            Invoke(invokeArray);
        }

        protected override MethodInfo FindEventMethod(string name, object targetObj)
        {
            return FindValidMethod(targetObj, name, new[] { typeof(T0), typeof(T1) });
        }
        internal override InvokableCallBase CreateCall(object target, MethodInfo method) { return new InvokableCall<T0, T1>(target, method); }
    }

    [Serializable]
    public class OrlenEvent<T0, T1, T2> : OrlenEventBase
    {
        private readonly object[] invokeArray = new object[3];

        public void AddListener(OrlenAction<T0, T1, T2> call) { AddCall(new InvokableCall<T0, T1, T2>(call)); }
        public void RemoveListener(OrlenAction<T0, T1, T2> call) { RemoveListener(call.Target, InvokableCallBase.GetDelegateMethod(call)); }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2)
        {
            invokeArray[0] = arg0;
            invokeArray[1] = arg1;
            invokeArray[2] = arg2;
            Invoke(invokeArray);
        }

        protected override MethodInfo FindEventMethod(string name, object targetObj)
        {
            return FindValidMethod(targetObj, name, new[] { typeof(T0), typeof(T1), typeof(T2) });
        }
        internal override InvokableCallBase CreateCall(object target, MethodInfo method) { return new InvokableCall<T0, T1, T2>(target, method); }
    }

    [Serializable]
    public class OrlenEvent<T0, T1, T2, T3> : OrlenEventBase
    {
        private readonly object[] invokeArray = new object[4];

        public void AddListener(OrlenAction<T0, T1, T2, T3> call) { AddCall(new InvokableCall<T0, T1, T2, T3>(call)); }
        public void RemoveListener(OrlenAction<T0, T1, T2, T3> call) { RemoveListener(call.Target, InvokableCallBase.GetDelegateMethod(call)); }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2, T3 arg3)
        {
            invokeArray[0] = arg0;
            invokeArray[1] = arg1;
            invokeArray[2] = arg2;
            invokeArray[3] = arg3;
            Invoke(invokeArray);
        }

        protected override MethodInfo FindEventMethod(string name, object targetObj)
        {
            return FindValidMethod(targetObj, name, new[] { typeof(T0), typeof(T1), typeof(T2), typeof(T3) });
        }
        internal override InvokableCallBase CreateCall(object target, MethodInfo method)
        {
            return new InvokableCall<T0, T1, T2, T3>(target, method);
        }
    }
}
