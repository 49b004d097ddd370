// Script classes the scripting backend's tests load into the embedded runtime: method search,
// classes, fields and types, objects and constructors, strings, arrays, exceptions, internal calls.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

// Several fields are only ever written by the native side of the tests.
#pragma warning disable 0649, 0169, 0414

namespace OrlenTests
{
    [AttributeUsage(AttributeTargets.All)]
    public sealed class MarkerAttribute : Attribute
    {
    }

    public class BaseBehaviour
    {
        public int updates;
        public void Update() { updates++; }
        public virtual string Speak() { return "base"; }
    }

    [Marker]
    public class DerivedBehaviour : BaseBehaviour
    {
        public void Start() { }
        public override string Speak() { return "derived"; }
    }

    public class Overloads
    {
        // Declaration order matters: the first declared with a name wins when the count is -1.
        public int Pick(int a) { return 1; }
        public int Pick() { return 0; }
        public int Pick(int a, int b) { return 2; }

        // Static and instance overloads for the search flags.
        public static int Mixed(int a) { return 10; }
        public int Mixed() { return 11; }

        // An open generic method declared before its plain namesake is skipped.
        public int Generic<T>() { return 20; }
        public int Generic() { return 21; }

        [Marker]
        public void Marked() { }
    }

    public enum Colour : byte
    {
        Red,
        Green,
    }

    public struct Pair
    {
        public int x;
        public int y;
    }

    public interface IThing
    {
        int Value();
    }

    public abstract class AbstractThing : IThing
    {
        public abstract int Value();
    }

    public sealed class ConcreteThing : AbstractThing
    {
        public override int Value() { return 42; }
    }

    public class Outer
    {
        public class Inner
        {
        }
    }

    // Not the class library's list, though it has the same name.
    public class List<T>
    {
        public int first;
        public T[] items;
    }

    public class FieldHolder
    {
        public int number;
        private float ratio;
        public string text;
        public int[] numbers;
        public System.Collections.Generic.List<int> list;
        [Marker] public Colour colour;
        public Pair pair;
        public object anything;
        public BaseBehaviour behaviour;
        public static int shared;
        public readonly double precise;
        public bool flag;
        public long wide;

        public float Ratio() { return ratio; }
    }

    public class DerivedFieldHolder : FieldHolder
    {
        public int extra;
    }

    public class Constructed
    {
        public static int constructions;
        public int value = 7;

        public Constructed() { constructions++; }
    }

    public class ThrowsInConstructor
    {
        public ThrowsInConstructor() { throw new InvalidOperationException("constructor failed"); }
    }

    public class Finalised
    {
        public int payload = 1234;
    }

    public static class Calls
    {
        public static int AddInts(int a, int b) { return a + b; }
        // The sum worked out on a thread the runtime starts (and the caller waits for).
        public static int AddIntsOnAManagedThread(int a, int b)
        {
            int sum = 0;
            System.Threading.Thread thread = new System.Threading.Thread(() => sum = AddInts(a, b));
            thread.Start();
            thread.Join();
            return sum;
        }
        public static float Scale(float value, int factor) { return value * factor; }
        public static bool Negate(bool value) { return !value; }
        public static string Describe(object value) { return value == null ? "null" : value.GetType().FullName; }
        public static string Concat(string a, string b) { return a + b; }
        public static int Sum(int[] values) { int total = 0; foreach (int v in values) total += v; return total; }
        public static int PairSum(Pair pair) { return pair.x + pair.y; }
        public static int ColourValue(Colour colour) { return (int)colour; }
        public static long PointerValue(IntPtr pointer) { return pointer.ToInt64(); }
        public static void Nothing() { }
        public static int Throw() { throw new InvalidOperationException("boom"); }

        public static int[] MakeNumbers() { return new int[] { 10, 20, 30 }; }
        public static string[] MakeWords() { return new string[] { "alpha", null, "gamma" }; }
        public static string JoinWords(string[] words) { return string.Join("|", words); }
        public static System.Collections.Generic.List<int> MakeList() { return new System.Collections.Generic.List<int> { 5, 6, 7 }; }

        public static string NullString() { return null; }
        public static string Plain() { return "plain text"; }
        public static string Accented() { return "caf\u00e9 \u20ac"; }
        public static string SurrogatePair() { return "\uD83D\uDE00"; }
        public static string LoneHigh() { return "ab\uD800cd"; }
        public static string LoneLow() { return "\uDC00"; }
        public static string TrailingHigh() { return "end\uD83D"; }
        public static string Reversed() { return "\uDE00\uD83D"; }
        public static int Length(string text) { return text == null ? -1 : text.Length; }
        public static int CodeUnit(string text, int index) { return text[index]; }

        public static string[] CommandLine() { return Environment.GetCommandLineArgs(); }
    }

    // Internal calls the tests register natively, before and after the runtime starts.
    public static class NativeCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RegisteredBeforeStart(int a, int b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RegisteredAfterStart(int a);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void RaiseArgument(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Utf8Length(string text);

        public static int CallBefore(int a, int b) { return RegisteredBeforeStart(a, b); }
        public static int CallAfter(int a) { return RegisteredAfterStart(a); }

        public static string CatchRaised(string message)
        {
            try
            {
                RaiseArgument(message);
                return "not raised";
            }
            catch (ArgumentException exception)
            {
                return "caught: " + exception.Message;
            }
        }

        public static void RaiseUncaught(string message) { RaiseArgument(message); }
    }
}
