// Script classes for the tests of the wrapper binding, raising, invocations, exception logging and
// the engine's managed halves (stack-trace formatting, asynchronous operations).
using System;
using System.Diagnostics;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace OrlenTests.Bindings
{
    // An engine object wrapper whose internal calls the tests register.
    public class NativeThing : OrlenEngine.Object
    {
        // The instance ID of the native object behind `this`, raising for a missing or dead one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int Touch();

        // The instance ID of the native object of another argument; 0 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Describe(NativeThing other);

        public static Exception CatchTouch(NativeThing thing)
        {
            try { thing.Touch(); }
            catch (Exception e) { return e; }
            return null;
        }
    }

    public static class Raising
    {
        // Raises the exception of that kind with a message of `length` characters.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Raise(int kind, int length);

        public static Exception CatchRaise(int kind, int length)
        {
            try { Raise(kind, length); }
            catch (Exception e) { return e; }
            return null;
        }

        public static int CatchRaises(int kind, int length, int count)
        {
            int caught = 0;
            for (int i = 0; i < count; ++i)
                if (CatchRaise(kind, length) != null)
                    ++caught;
            return caught;
        }
    }

    public static class Throwing
    {
        public static void ThrowInvalid() { throw new InvalidOperationException("broken"); }

        public static void ThrowNested()
        {
            try { throw new ArgumentException("inner cause"); }
            catch (Exception inner) { throw new InvalidOperationException("outer wrap", inner); }
        }

        public static void ThrowBlank() { throw new InvalidOperationException("   "); }

        // Methods whose code the runtime cannot compile (an int added to a null reference): each
        // call asks for a compilation again, which fails again.
        static readonly System.Reflection.Emit.DynamicMethod s_Broken = IllTyped("Broken");
        static readonly System.Reflection.Emit.DynamicMethod s_AlsoBroken = IllTyped("AlsoBroken");

        static System.Reflection.Emit.DynamicMethod IllTyped(string name)
        {
            var method = new System.Reflection.Emit.DynamicMethod(name, typeof(int), Type.EmptyTypes);
            var il = method.GetILGenerator();
            il.Emit(System.Reflection.Emit.OpCodes.Ldnull);
            il.Emit(System.Reflection.Emit.OpCodes.Ldc_I4_1);
            il.Emit(System.Reflection.Emit.OpCodes.Add);
            il.Emit(System.Reflection.Emit.OpCodes.Ret);
            return method;
        }

        public static void CallBroken() { s_Broken.CreateDelegate(typeof(Func<int>)); }
        public static void CallAlsoBroken() { s_AlsoBroken.CreateDelegate(typeof(Func<int>)); }

        // Uses of types whose static constructors fail: the runtime rethrows the type's one
        // TypeInitializationException on every use after the first.
        public static int UseBrokenStatics() { return BrokenStatics.value; }
        public static int UseAlsoBrokenStatics() { return AlsoBrokenStatics.value; }
        public static int UseBrokenStaticsWrapped()
        {
            try { return BrokenStatics.value; }
            catch (TypeInitializationException e) { throw new InvalidOperationException("while using the statics", e); }
        }

        public static bool ReturnsFalse() { return false; }
        public static bool ReturnsTrue() { return true; }
        public static bool ThrowsInsteadOfBool() { throw new InvalidOperationException("no answer"); }
        public static int OneParameter(int value) { return value * 2; }
        public static int InstanceIDOf(OrlenEngine.Object o) { return (object)o == null ? -1 : o.GetInstanceID(); }
    }

    public static class BrokenStatics
    {
        public static int value = 1;
        static BrokenStatics() { throw new InvalidOperationException("broken statics"); }
    }

    public static class AlsoBrokenStatics
    {
        public static int value = 2;
        static AlsoBrokenStatics() { throw new ArgumentException("also broken statics"); }
    }

    public static class Logging
    {
        // Logs through the engine with the given mode while this method is on the managed stack.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogHere(int mode);

        public static void LogFromManaged(int mode) { LogHere(mode); }
    }

    // Frames with chosen methods, files and lines, for the stack-trace formatting.
    public sealed class ChosenFrame : StackFrame
    {
        readonly MethodBase m_Method;
        readonly string m_File;
        readonly int m_Line;

        public ChosenFrame(MethodBase method, string file, int line) { m_Method = method; m_File = file; m_Line = line; }
        public override MethodBase GetMethod() { return m_Method; }
        public override string GetFileName() { return m_File; }
        public override int GetFileLineNumber() { return m_Line; }
    }

    public sealed class ChosenTrace : StackTrace
    {
        readonly StackFrame[] m_Frames;
        public ChosenTrace(StackFrame[] frames) { m_Frames = frames; }
        public override int FrameCount { get { return m_Frames.Length; } }
        public override StackFrame GetFrame(int index) { return m_Frames[index]; }
    }

    public static class Frames
    {
        public static void TakesTwo(int count, string name) { }

        public static StackTrace Chosen()
        {
            MethodBase takesTwo = typeof(Frames).GetMethod("TakesTwo");
            MethodBase noNamespace = typeof(GlobalFrames).GetMethod("Plain");
            Type setup = typeof(OrlenEngine.Object).Assembly.GetType("OrlenEngine.SetupCoroutine");
            MethodBase coroutine = setup.GetMethod("InvokeMember", BindingFlags.Public | BindingFlags.Static);
            return new ChosenTrace(new StackFrame[] {
                new ChosenFrame(takesTwo, "/project/Assets/Frames.cs", 12),
                new ChosenFrame(null, "/project/Assets/Lost.cs", 1),
                new ChosenFrame(noNamespace, null, 0),
                new ChosenFrame(coroutine, "/project/Engine/SetupCoroutine.cs", 40),
                new ChosenFrame(takesTwo, "/elsewhere/Frames.cs", 3),
            });
        }
    }

    public static class EngineExceptions
    {
        static Exception Make(int which)
        {
            switch (which)
            {
            case 0: return new OrlenEngine.OrlenException();
            case 1: return new OrlenEngine.OrlenException("told");
            default: return new OrlenEngine.OrlenException("wrapped", new ArgumentException("cause"));
            }
        }
        public static int ResultOf(int which) { return Make(which).HResult; }
        public static string MessageOf(int which) { return Make(which).Message; }
        public static bool HasInner(int which) { return Make(which).InnerException != null; }
    }

    public static class Operations
    {
        public static OrlenEngine.AsyncOperation Unload() { return OrlenEngine.Resources.UnloadUnusedAssets(); }
        public static OrlenEngine.AsyncOperation MadeByConstructor() { return new OrlenEngine.AsyncOperation(); }

        public static Exception CatchIsDone(OrlenEngine.AsyncOperation operation)
        {
            try { if (operation.isDone) return null; }
            catch (Exception e) { return e; }
            return null;
        }

        // Drops everything unreachable and runs the finalisers it queued.
        public static void CollectAndFinalize()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        public static void AbandonConstructedOperations(int count)
        {
            for (int i = 0; i < count; ++i)
                new OrlenEngine.AsyncOperation();
        }
    }
}

public static class GlobalFrames
{
    public static void Plain() { }
}
