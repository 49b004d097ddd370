using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text.RegularExpressions;
using OrlenEngine.Serialization;

namespace OrlenEngine
{
    public enum PersistentCallMode
    {
        EventArguments = 0,
        NoArguments = 1,
        ObjectArgument = 2,
        IntArgument = 3,
        FloatArgument = 4,
        StringArgument = 5,
        BoolArgument = 6,
    }

    public enum PersistentCallState
    {
        Off = 0,
        EditorAndRuntime = 1,
        RuntimeOnly = 2,
    }

    // The stored argument values of one persistent call.
    [Serializable]
    public class ArgumentCache : ISerializationCallbackReceiver
    {
        [FormerlySerializedAs("objectArgument"), SerializeField]
        private Object m_ObjectArgument;
        [FormerlySerializedAs("objectArgumentAssemblyTypeName"), SerializeField]
        private string m_ObjectArgumentAssemblyTypeName;
        [FormerlySerializedAs("intArgument"), SerializeField]
        private int m_IntArgument;
        [FormerlySerializedAs("floatArgument"), SerializeField]
        private float m_FloatArgument;
        [FormerlySerializedAs("stringArgument"), SerializeField]
        private string m_StringArgument;
        [SerializeField]
        private bool m_BoolArgument;

        public Object objectArgument { get { return m_ObjectArgument; } }
        public string objectArgumentAssemblyTypeName { get { return m_ObjectArgumentAssemblyTypeName; } }
        public int intArgument { get { return m_IntArgument; } }
        public float floatArgument { get { return m_FloatArgument; } }
        public string stringArgument { get { return m_StringArgument; } }
        public bool boolArgument { get { return m_BoolArgument; } }

        // The version, culture and key of an assembly-qualified name: a type is found by its name and
        // assembly alone.
        private static readonly Regex[] s_TypeNameNoise =
        {
            new Regex(@", Version=\d+\.\d+\.\d+\.\d+"),
            new Regex(@", Culture=\w+"),
            new Regex(@", PublicKeyToken=\w+"),
        };

        private void CleanTypeName()
        {
            if (string.IsNullOrEmpty(m_ObjectArgumentAssemblyTypeName))
                return;
            foreach (Regex noise in s_TypeNameNoise)
                m_ObjectArgumentAssemblyTypeName = noise.Replace(m_ObjectArgumentAssemblyTypeName, string.Empty);
        }

        public void OnBeforeSerialize() { CleanTypeName(); }
        public void OnAfterDeserialize() { CleanTypeName(); }
    }

    // One stored listener: a target object, a method name, how the method gets its argument.
    [Serializable]
    public class PersistentCall
    {
        [FormerlySerializedAs("instance"), SerializeField]
        private Object m_Target;
        [FormerlySerializedAs("methodName"), SerializeField]
        private string m_MethodName;
        [FormerlySerializedAs("mode"), SerializeField]
        private PersistentCallMode m_Mode = PersistentCallMode.EventArguments;
        [FormerlySerializedAs("arguments"), SerializeField]
        private ArgumentCache m_Arguments = new ArgumentCache();
        [FormerlySerializedAs("enabled"), FormerlySerializedAs("m_Enabled"), SerializeField]
        private PersistentCallState m_CallState = PersistentCallState.RuntimeOnly;

        public Object target { get { return m_Target; } }
        public string methodName { get { return m_MethodName; } }
        public PersistentCallMode mode { get { return m_Mode; } }
        public ArgumentCache arguments { get { return m_Arguments; } }

        public bool IsValid() { return target != null && !string.IsNullOrEmpty(methodName); }

        public InvokableCallBase CreateRuntimeCall(OrlenEventBase theEvent)
        {
            if (m_CallState == PersistentCallState.Off || theEvent == null)
                return null;
            MethodInfo method = theEvent.FindMethod(this);
            if (method == null)
                return null;
            switch (m_Mode)
            {
                case PersistentCallMode.EventArguments:
                    return theEvent.CreateCall(target, method);
                case PersistentCallMode.NoArguments:
                    return new InvokableCall(target, method);
                case PersistentCallMode.ObjectArgument:
                    return CreateObjectCall(target, method, m_Arguments);
                case PersistentCallMode.IntArgument:
                    return new CachedInvokableCall<int>(target, method, m_Arguments.intArgument);
                case PersistentCallMode.FloatArgument:
                    return new CachedInvokableCall<float>(target, method, m_Arguments.floatArgument);
                case PersistentCallMode.StringArgument:
                    return new CachedInvokableCall<string>(target, method, m_Arguments.stringArgument);
                case PersistentCallMode.BoolArgument:
                    return new CachedInvokableCall<bool>(target, method, m_Arguments.boolArgument);
                default:
                    return null;
            }
        }

        private static InvokableCallBase CreateObjectCall(Object target, MethodInfo method, ArgumentCache arguments)
        {
            Type type = OrlenEventBase.ResolveArgumentType(arguments.objectArgumentAssemblyTypeName);
            Type callType = typeof(CachedInvokableCall<>).MakeGenericType(type);
            ConstructorInfo constructor = callType.GetConstructor(new[] { typeof(Object), typeof(MethodInfo), type });
            Object value = arguments.objectArgument;
            if (value != null && !type.IsAssignableFrom(value.GetType()))
                value = null;
            return constructor.Invoke(new object[] { target, method, value }) as InvokableCallBase;
        }
    }

    [Serializable]
    public class PersistentCallGroup
    {
        [FormerlySerializedAs("m_Listeners"), SerializeField]
        private List<PersistentCall> m_Calls = new List<PersistentCall>();

        public int Count { get { return m_Calls.Count; } }
        public PersistentCall GetListener(int index) { return m_Calls[index]; }

        public void Initialize(InvokableCallList invokableList, OrlenEventBase theEvent)
        {
            foreach (PersistentCall persistentCall in m_Calls)
            {
                if (!persistentCall.IsValid())
                    continue;
                InvokableCallBase call = persistentCall.CreateRuntimeCall(theEvent);
                if (call != null)
                    invokableList.AddPersistentCall(call);
            }
        }
    }
}
