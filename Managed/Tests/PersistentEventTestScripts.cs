// Case tables of the persistent events, run by the engine's tests (ApiScriptingTests): each returns
// its failed cases, one a line.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    public class EventTargetBase : MonoBehaviour
    {
        public static string s_Log = "";
        public void BasePing() { s_Log += "base "; }
    }

    // What the events call; every call notes itself in the shared log.
    public class EventTarget : EventTargetBase
    {
        public void Ping() { s_Log += name + ".ping "; }
        public void TakeInt(int value) { s_Log += "int " + value + " "; }
        public void TakeObject(Object value) { s_Log += "object " + (value == null ? "null" : value.name) + " "; }
        public void TakeGameObject(GameObject value) { s_Log += "gameObject " + (value == null ? "null" : value.name) + " "; }
        public void TakeString(string value) { s_Log += "string " + value + " "; }
        void Hidden() { s_Log += "hidden "; }
    }

    [Serializable]
    public class IntEvent : OrlenEvent<int>
    {
    }

    public static class PersistentEventCases
    {
        const BindingFlags kFields = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        static void SetField(object owner, string field, object value)
        {
            Type type = owner.GetType();
            while (type.GetField(field, kFields) == null)
                type = type.BaseType;
            type.GetField(field, kFields).SetValue(owner, value);
        }

        static object GetField(object owner, string field)
        {
            Type type = owner.GetType();
            while (type.GetField(field, kFields) == null)
                type = type.BaseType;
            return type.GetField(field, kFields).GetValue(owner);
        }

        // A stored call as a read would leave it, appended to the event's group.
        static PersistentCall AddStored(OrlenEventBase theEvent, Object target, string method, PersistentCallMode mode,
                                        PersistentCallState state)
        {
            PersistentCall call = new PersistentCall();
            SetField(call, "m_Target", target);
            SetField(call, "m_MethodName", method);
            SetField(call, "m_Mode", mode);
            SetField(call, "m_CallState", state);
            object group = GetField(theEvent, "m_PersistentCalls");
            ((System.Collections.Generic.List<PersistentCall>)GetField(group, "m_Calls")).Add(call);
            return call;
        }

        static EventTarget MakeTarget(string name) { return new GameObject(name).AddComponent<EventTarget>(); }

        public static string ListenersRunAfterStoredCallsAndChangesTakeEffectNextTime()
        {
            Checks c = new Checks();
            EventTargetBase.s_Log = "";
            OrlenEvent empty = new OrlenEvent();
            empty.Invoke();
            c.Same("", EventTargetBase.s_Log, "nothing stored, nothing added: nothing called");

            EventTarget a = MakeTarget("A"), b = MakeTarget("B");
            OrlenEvent theEvent = new OrlenEvent();
            OrlenAction late = () => EventTargetBase.s_Log += "late ";
            bool added = false;
            theEvent.AddListener(() =>
            {
                EventTargetBase.s_Log += "first ";
                if (!added)
                {
                    added = true;
                    theEvent.AddListener(late);
                }
            });
            theEvent.AddListener(b.Ping);
            AddStored(theEvent, a, "Ping", PersistentCallMode.NoArguments, PersistentCallState.RuntimeOnly);
            ((ISerializationCallbackReceiver)theEvent).OnAfterDeserialize();
            theEvent.Invoke();
            c.Same("A.ping first B.ping ", EventTargetBase.s_Log, "stored first, then listeners; one added meanwhile waits");
            EventTargetBase.s_Log = "";
            theEvent.Invoke();
            c.Same("A.ping first B.ping late ", EventTargetBase.s_Log, "the added listener runs next time");

            // Two equal listeners go with one removal; a stored call is not a listener.
            theEvent.AddListener(b.Ping);
            theEvent.RemoveListener(b.Ping);
            theEvent.RemoveListener(a.Ping);
            EventTargetBase.s_Log = "";
            theEvent.Invoke();
            c.Same("A.ping first late ", EventTargetBase.s_Log, "both B listeners removed, the stored A call kept");

            // A target destroyed after binding is skipped; the others still run.
            Object.DestroyImmediate(a.gameObject);
            EventTargetBase.s_Log = "";
            theEvent.Invoke();
            c.Same("first late ", EventTargetBase.s_Log, "the destroyed target's call is skipped");
            Object.DestroyImmediate(b.gameObject);
            return c.Report();
        }

        public static string StoredCallsBindByModeStateAndType()
        {
            Checks c = new Checks();
            EventTarget target = MakeTarget("T");
            GameObject argument = new GameObject("Arg");
            IntEvent theEvent = new IntEvent();
            AddStored(theEvent, target, "Ping", PersistentCallMode.NoArguments, PersistentCallState.Off);
            AddStored(theEvent, target, "BasePing", PersistentCallMode.NoArguments, PersistentCallState.EditorAndRuntime);
            AddStored(theEvent, target, "TakeInt", PersistentCallMode.EventArguments, PersistentCallState.RuntimeOnly);
            PersistentCall stored = AddStored(theEvent, target, "TakeInt", PersistentCallMode.IntArgument, PersistentCallState.RuntimeOnly);
            SetField(stored.arguments, "m_IntArgument", 42);
            // A transform where a game object is asked for: the method gets null.
            PersistentCall wrongType = AddStored(theEvent, target, "TakeGameObject", PersistentCallMode.ObjectArgument,
                                                 PersistentCallState.RuntimeOnly);
            SetField(wrongType.arguments, "m_ObjectArgument", argument.transform);
            SetField(wrongType.arguments, "m_ObjectArgumentAssemblyTypeName", "OrlenEngine.GameObject, OrlenEngine, Version=1.2.3.4, Culture=neutral");
            ((ISerializationCallbackReceiver)wrongType.arguments).OnAfterDeserialize();
            c.Same("OrlenEngine.GameObject, OrlenEngine", wrongType.arguments.objectArgumentAssemblyTypeName, "the type name is cleaned");
            // No type name, or one of an assembly nobody loaded: an Object parameter.
            PersistentCall untyped = AddStored(theEvent, target, "TakeObject", PersistentCallMode.ObjectArgument, PersistentCallState.RuntimeOnly);
            SetField(untyped.arguments, "m_ObjectArgument", argument);
            PersistentCall unloaded = AddStored(theEvent, target, "TakeObject", PersistentCallMode.ObjectArgument, PersistentCallState.RuntimeOnly);
            SetField(unloaded.arguments, "m_ObjectArgument", argument);
            SetField(unloaded.arguments, "m_ObjectArgumentAssemblyTypeName", "Evil.Type, SomeAssemblyNeverLoaded");
            PersistentCall text = AddStored(theEvent, target, "TakeString", PersistentCallMode.StringArgument, PersistentCallState.RuntimeOnly);
            SetField(text.arguments, "m_StringArgument", "hi");
            // Never bound: a non-public method, an unknown name, a mode outside the table, no target.
            AddStored(theEvent, target, "Hidden", PersistentCallMode.NoArguments, PersistentCallState.RuntimeOnly);
            AddStored(theEvent, target, "Missing", PersistentCallMode.NoArguments, PersistentCallState.RuntimeOnly);
            AddStored(theEvent, target, "Ping", (PersistentCallMode)9, PersistentCallState.RuntimeOnly);
            AddStored(theEvent, null, "Ping", PersistentCallMode.NoArguments, PersistentCallState.RuntimeOnly);

            ((ISerializationCallbackReceiver)theEvent).OnAfterDeserialize();
            EventTargetBase.s_Log = "";
            theEvent.Invoke(7);
            c.Same("base int 7 int 42 gameObject null object Arg object Arg string hi ", EventTargetBase.s_Log,
                   "bound in order; state 0, private, missing and bad modes skipped");
            c.Same(12, theEvent.GetPersistentEventCount(), "every stored call is kept");
            Object.DestroyImmediate(target.gameObject);
            Object.DestroyImmediate(argument);
            return c.Report();
        }

        public static string CallsCheckTheirArgumentsAndTargets()
        {
            Checks c = new Checks();
            InvokableCall<int, string> call = new InvokableCall<int, string>((i, s) => EventTargetBase.s_Log += s + i);
            string countMessage = null, typeMessage = null;
            try { call.Invoke(new object[] { 1, "a", 2 }); }
            catch (ArgumentException e) { countMessage = e.Message; }
            try { call.Invoke(new object[] { "one", "a" }); }
            catch (ArgumentException e) { typeMessage = e.Message; }
            c.Same("Passed arguments to Invoke don't match the expected parameters.", countMessage, "three arguments for two");
            c.True(typeMessage != null && typeMessage.Contains("System.String") && typeMessage.Contains("System.Int32"),
                   "a string for an int names both types: " + typeMessage);
            EventTargetBase.s_Log = "";
            call.Invoke(new object[] { 3, null });
            c.Same("3", EventTargetBase.s_Log, "null passes the type check");
            MethodInfo ping = typeof(EventTarget).GetMethod("Ping");
            try
            {
                new InvokableCall(null, ping);
                c.True(false, "a null target throws");
            }
            catch (ArgumentNullException e)
            {
                c.Same("target", e.ParamName, "the target is named");
            }
            c.True(new OrlenEvent().ToString().EndsWith(" OrlenEngine.OrlenEvent"), "ToString names the event's type");
            return c.Report();
        }
    }
}
