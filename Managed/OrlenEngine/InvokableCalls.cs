using System;
using System.Collections.Generic;
using System.Reflection;

namespace OrlenEngine
{
    public delegate void OrlenAction();
    public delegate void OrlenAction<T0>(T0 arg0);
    public delegate void OrlenAction<T0, T1>(T0 arg0, T1 arg1);
    public delegate void OrlenAction<T0, T1, T2>(T0 arg0, T1 arg1, T2 arg2);
    public delegate void OrlenAction<T0, T1, T2, T3>(T0 arg0, T1 arg1, T2 arg2, T3 arg3);

    // One bound callback of an event: a delegate over a target's method.
    public abstract class InvokableCallBase
    {
        protected InvokableCallBase() { }

        protected InvokableCallBase(object target, MethodInfo function)
        {
            if (target == null)
                throw new ArgumentNullException("target");
            if (function == null)
                throw new ArgumentNullException("function");
        }

        public abstract void Invoke(object[] args);
        public abstract bool Find(object targetObj, MethodInfo method);

        internal const string kArgumentCountMessage = "Passed arguments to Invoke don't match the expected parameters.";

        // A destroyed engine object no longer receives calls; any other target does.
        protected static bool AllowInvoke(Delegate @delegate)
        {
            object target = @delegate.Target;
            if (target == null)
                return true;
            Object engineObject = target as Object;
            if (!ReferenceEquals(engineObject, null))
                return engineObject != null;
            return true;
        }

        protected static void CheckArgument<T>(object arg)
        {
            if (arg != null && !(arg is T))
                throw new ArgumentException(string.Format("Passed argument 'args[0]' is of the wrong type. Type:{0} Expected:{1}",
                                                          arg.GetType(), typeof(T)));
        }

        public static Delegate CreateDelegateForMethod(MethodInfo method, Type delegateType, object target)
        {
            return Delegate.CreateDelegate(delegateType, target, method);
        }

        public static MethodInfo GetDelegateMethod(Delegate @delegate) { return @delegate.Method; }

        protected static bool Matches(Delegate @delegate, object targetObj, MethodInfo method)
        {
            return @delegate != null && ReferenceEquals(@delegate.Target, targetObj) && @delegate.Method.Equals(method);
        }
    }

    public class InvokableCall : InvokableCallBase
    {
        private OrlenAction callDelegate;

        public InvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            callDelegate += (OrlenAction)CreateDelegateForMethod(theFunction, typeof(OrlenAction), target);
        }

        public InvokableCall(OrlenAction action) { callDelegate += action; }

        public override void Invoke(object[] args)
        {
            if (AllowInvoke(callDelegate))
                callDelegate();
        }

        public override bool Find(object targetObj, MethodInfo method) { return Matches(callDelegate, targetObj, method); }
    }

    public class InvokableCall<T1> : InvokableCallBase
    {
        protected OrlenAction<T1> callDelegate;

        public InvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            callDelegate += (OrlenAction<T1>)CreateDelegateForMethod(theFunction, typeof(OrlenAction<T1>), target);
        }

        public InvokableCall(OrlenAction<T1> action) { callDelegate += action; }

        public override void Invoke(object[] args)
        {
            if (args.Length != 1)
                throw new ArgumentException(kArgumentCountMessage);
            CheckArgument<T1>(args[0]);
            if (AllowInvoke(callDelegate))
                callDelegate((T1)args[0]);
        }

        public override bool Find(object targetObj, MethodInfo method) { return Matches(callDelegate, targetObj, method); }
    }

    public class InvokableCall<T1, T2> : InvokableCallBase
    {
        protected OrlenAction<T1, T2> callDelegate;

        public InvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            callDelegate += (OrlenAction<T1, T2>)CreateDelegateForMethod(theFunction, typeof(OrlenAction<T1, T2>), target);
        }

        public InvokableCall(OrlenAction<T1, T2> action) { callDelegate += action; }

        public override void Invoke(object[] args)
        {
            if (args.Length != 2)
                throw new ArgumentException(kArgumentCountMessage);
            CheckArgument<T1>(args[0]);
            CheckArgument<T2>(args[1]);
            if (AllowInvoke(callDelegate))
                callDelegate((T1)args[0], (T2)args[1]);
        }

        public override bool Find(object targetObj, MethodInfo method) { return Matches(callDelegate, targetObj, method); }
    }

    public class InvokableCall<T1, T2, T3> : InvokableCallBase
    {
        protected OrlenAction<T1, T2, T3> callDelegate;

        public InvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            callDelegate += (OrlenAction<T1, T2, T3>)CreateDelegateForMethod(theFunction, typeof(OrlenAction<T1, T2, T3>), target);
        }

        public InvokableCall(OrlenAction<T1, T2, T3> action) { callDelegate += action; }

        public override void Invoke(object[] args)
        {
            if (args.Length != 3)
                throw new ArgumentException(kArgumentCountMessage);
            CheckArgument<T1>(args[0]);
            CheckArgument<T2>(args[1]);
            CheckArgument<T3>(args[2]);
            if (AllowInvoke(callDelegate))
                callDelegate((T1)args[0], (T2)args[1], (T3)args[2]);
        }

        public override bool Find(object targetObj, MethodInfo method) { return Matches(callDelegate, targetObj, method); }
    }

    public class InvokableCall<T1, T2, T3, T4> : InvokableCallBase
    {
        protected OrlenAction<T1, T2, T3, T4> callDelegate;

        public InvokableCall(object target, MethodInfo theFunction) : base(target, theFunction)
        {
            callDelegate += (OrlenAction<T1, T2, T3, T4>)CreateDelegateForMethod(theFunction, typeof(OrlenAction<T1, T2, T3, T4>), target);
        }

        public InvokableCall(OrlenAction<T1, T2, T3, T4> action) { callDelegate += action; }

        public override void Invoke(object[] args)
        {
            if (args.Length != 4)
                throw new ArgumentException(kArgumentCountMessage);
            CheckArgument<T1>(args[0]);
            CheckArgument<T2>(args[1]);
            CheckArgument<T3>(args[2]);
            CheckArgument<T4>(args[3]);
            if (AllowInvoke(callDelegate))
                callDelegate((T1)args[0], (T2)args[1], (T3)args[2], (T4)args[3]);
        }

        public override bool Find(object targetObj, MethodInfo method) { return Matches(callDelegate, targetObj, method); }
    }

    // A one-argument call that always passes the argument stored with it.
    public class CachedInvokableCall<T> : InvokableCall<T>
    {
        private readonly object[] cachedArguments = new object[1];

        public CachedInvokableCall(Object target, MethodInfo theFunction, T argument) : base(target, theFunction)
        {
            cachedArguments[0] = argument;
        }

        public override void Invoke(object[] args) { base.Invoke(cachedArguments); }
    }

    // The persistent calls, then the runtime listeners, each in the order added.
    public class InvokableCallList
    {
        private readonly List<InvokableCallBase> persistentCalls = new List<InvokableCallBase>();
        private readonly List<InvokableCallBase> runtimeCalls = new List<InvokableCallBase>();
        private readonly List<InvokableCallBase> executingCalls = new List<InvokableCallBase>();
        private bool needsUpdate = true;

        public int Count { get { return persistentCalls.Count + runtimeCalls.Count; } }

        public void AddPersistentCall(InvokableCallBase call)
        {
            persistentCalls.Add(call);
            needsUpdate = true;
        }

        public void AddListener(InvokableCallBase call)
        {
            runtimeCalls.Add(call);
            needsUpdate = true;
        }

        public void RemoveListener(object targetObj, MethodInfo method)
        {
            List<InvokableCallBase> toRemove = new List<InvokableCallBase>();
            for (int i = 0; i < runtimeCalls.Count; i++)
                if (runtimeCalls[i].Find(targetObj, method))
                    toRemove.Add(runtimeCalls[i]);
            runtimeCalls.RemoveAll(toRemove.Contains);
            needsUpdate = true;
        }

        public void ClearPersistent()
        {
            persistentCalls.Clear();
            needsUpdate = true;
        }

        public void Invoke(object[] parameters)
        {
            if (needsUpdate)
            {
                executingCalls.Clear();
                executingCalls.AddRange(persistentCalls);
                executingCalls.AddRange(runtimeCalls);
                needsUpdate = false;
            }
            // The count is read before every call: a listener added meanwhile joins the next list.
            for (int i = 0; i < executingCalls.Count; i++)
                executingCalls[i].Invoke(parameters);
        }
    }
}
