// Managed object graphs for the reachability pass: wrappers (the filter class) held in every way a
// static field or an object can hold a reference.
using System;

#pragma warning disable 0649, 0169, 0414

namespace OrlenTests.Liveness
{
    // The filter class: what the pass reports.
    public class Wrapper
    {
        public int id;
        // Followed only when the wrapper itself is a root.
        public object held;

        public Wrapper(int id) { this.id = id; }
    }

    // Derived classes are reported too.
    public class ScriptWrapper : Wrapper
    {
        public ScriptWrapper(int id) : base(id) { }
    }

    public class Node
    {
        public Node next;
        public Wrapper wrapper;
    }

    public struct Pair
    {
        public Wrapper first;
        public int number;
        public Wrapper second;
    }

    // A value holding a value that holds a reference.
    public struct Outer
    {
        public long before;
        public Pair inner;
    }

    public class PairHolder
    {
        public int count;
        public Pair pair;
    }

    public class Generic<T>
    {
        public static T value;
    }

    public static class Statics
    {
        public static Wrapper single;
        public static Wrapper[] array;
        public static Pair[] pairs;
        public static System.Collections.Generic.List<Wrapper> list;
        public static System.Collections.Generic.Dictionary<string, Wrapper> map;
        public static Outer outer;
        public static object boxed;
        public static Node chain;
        public static Action callback;
        public static PairHolder holder;
        public static object[][] jagged;
        [ThreadStatic] public static Wrapper perThread;

        // A wrapper (id 100 + i) in every kind of place, ids 100 to 115.
        public static void FillEveryKind()
        {
            single = new Wrapper(100);
            array = new Wrapper[] { null, new Wrapper(101), new ScriptWrapper(102) };
            pairs = new Pair[] { new Pair { first = new Wrapper(103) }, new Pair { second = new Wrapper(104) } };
            list = new System.Collections.Generic.List<Wrapper> { new Wrapper(105) };
            map = new System.Collections.Generic.Dictionary<string, Wrapper> { { "key", new Wrapper(106) } };
            outer = new Outer { inner = new Pair { second = new Wrapper(107) } };
            boxed = new Pair { first = new Wrapper(108) };
            Wrapper deep = new Wrapper(109);
            chain = new Node { next = new Node { next = new Node { wrapper = deep } } };
            Wrapper target = new Wrapper(110);
            callback = () => target.id++;
            holder = new PairHolder { pair = new Pair { first = new Wrapper(111) } };
            jagged = new object[][] { new object[] { new Wrapper(112) } };
            Generic<Wrapper>.value = new Wrapper(113);
            Generic<Pair>.value = new Pair { second = new Wrapper(114) };
            perThread = new Wrapper(115);
        }

        // A cycle of nodes with a wrapper on it, and one wrapper reached twice.
        public static void FillCycle()
        {
            Node first = new Node();
            Node second = new Node { next = first, wrapper = new Wrapper(200) };
            first.next = second;
            first.wrapper = second.wrapper;
            chain = first;
        }

        // n wrappers, ids 300 to 300 + n - 1, reached through one array.
        public static void FillMany(int n)
        {
            array = new Wrapper[n];
            for (int i = 0; i < n; ++i)
                array[i] = new Wrapper(300 + i);
        }

        public static void Clear()
        {
            single = null;
            array = null;
            pairs = null;
            list = null;
            map = null;
            outer = new Outer();
            boxed = null;
            chain = null;
            callback = null;
            holder = null;
            jagged = null;
            Generic<Wrapper>.value = null;
            Generic<Pair>.value = new Pair();
            perThread = null;
        }
    }

    public static class Roots
    {
        // A root wrapper (id 400) holding a wrapper (401) that holds another (402), and a node
        // list leading to a wrapper (403) and back to the root.
        public static Wrapper MakeRoot()
        {
            Wrapper root = new Wrapper(400);
            Wrapper inner = new Wrapper(401);
            inner.held = new Wrapper(402);
            Node back = new Node { wrapper = root };
            root.held = new object[] { inner, new Node { wrapper = new Wrapper(403), next = back } };
            return root;
        }

        // A static also reaches the root's wrapper 401.
        public static void KeepInner(Wrapper root)
        {
            Statics.single = (Wrapper)((object[])root.held)[0];
        }
    }
}
