// Case tables of the UI library's pools and indexed set, run by UIEventSystemTests: each returns its
// failed cases, one a line.
using System;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    public class PooledThing
    {
        public int uses;
    }

    public static class PoolCases
    {
        public static string PoolsCountWhatTheyMadeAndRefuseASecondRelease()
        {
            Checks c = new Checks();
            int gets = 0, releases = 0;
            RecyclePool<PooledThing> pool = new RecyclePool<PooledThing>(t => { gets++; t.uses++; }, t => releases++);
            PooledThing a = pool.Get(), b = pool.Get(), d = pool.Get();
            c.True(a != b && b != d && a != d, "a new pool makes a new element each time");
            c.Same(3, pool.createdCount, "three made");
            c.Same(0, pool.idleCount, "none idle");
            pool.Release(a);
            pool.Release(b);
            PooledThing again = pool.Get();
            c.True(again == b, "the last released comes back first");
            c.Same(1, pool.idleCount, "released two, got one: one idle");
            c.Same(pool.createdCount - 1, pool.inUseCount, "in use is made minus idle");
            c.Same(4, gets, "the get action runs on every element handed out");
            c.Same(2, releases, "the release action runs on every element given back");

            // Twice on top, and again once it lies deeper: both refused, the element stays once.
            pool.Release(d);
            pool.Release(d);
            pool.Release(again);
            pool.Release(d);
            c.Same(3, pool.idleCount, "a, d and b wait, each once");
            c.Same(4, releases, "a refused release runs no release action");
            PooledThing first = pool.Get(), second = pool.Get(), third = pool.Get();
            c.True(first != second && second != third && first != third, "no element is handed out twice");
            c.Same(3, pool.createdCount, "nothing new was made");
            PooledThing fresh = pool.Get();
            c.Same(4, pool.createdCount, "an empty pool makes a new one");
            c.True(fresh != first && fresh != second && fresh != third, "the new one is new");
            return c.Report();
        }

        public static string ScratchListsComeBackEmpty()
        {
            Checks c = new Checks();
            List<int> numbers = ScratchListPool<int>.Get();
            numbers.Add(1);
            numbers.Add(2);
            ScratchListPool<int>.Release(numbers);
            List<int> again = ScratchListPool<int>.Get();
            c.True(again == numbers, "the list is reused");
            c.Same(0, again.Count, "and comes back empty");
            ScratchListPool<int>.Release(again);
            return c.Report();
        }

        static void CheckInvariant(Checks c, UniqueIndexedList<int> set, List<int> model, string when)
        {
            c.Same(model.Count, set.Count, when + ": count");
            for (int i = 0; i < set.Count; i++)
                c.Same(i, set.IndexOf(set[i]), when + ": recorded position of " + set[i]);
            foreach (int member in model)
                c.True(set.Contains(member), when + ": member " + member);
        }

        public static string IndexedSetKeepsPositionsThroughEveryChange()
        {
            Checks c = new Checks();
            UniqueIndexedList<string> set = new UniqueIndexedList<string>();
            set.Add("a");
            set.Add("b");
            set.Add("c");
            set.Add("a");
            c.Same(3, set.Count, "adding a member changes nothing");
            c.True(set.Remove("a"), "a member is removed");
            c.Same("c", set[0], "the former last member fills the hole");
            c.Same(0, set.IndexOf("c"), "and is recorded there");
            c.Same(-1, set.IndexOf("a"), "a non-member has no position");
            c.True(!set.Remove("a"), "removing a non-member answers false");
            set[1] = "z";
            c.Same(1, set.IndexOf("z"), "a written element is found at its index");
            c.True(!set.Contains("b"), "the element it replaced is gone");
            c.True(!set.IsReadOnly, "writable");

            string[] copy = new string[3];
            set.CopyTo(copy, 1);
            c.Same("c,z", copy[1] + "," + copy[2], "copied in list order");

            set.Add("y");
            set.Add("x");
            set.Sort(string.CompareOrdinal);
            c.Same("c x y z", string.Join(" ", new[] { set[0], set[1], set[2], set[3] }), "sorted");
            for (int i = 0; i < set.Count; i++)
                c.Same(i, set.IndexOf(set[i]), "sorted positions");
            set.RemoveAll(s => true);
            c.Same(0, set.Count, "removing every member empties the set");

            bool insertRefused = false, enumerationRefused = false, predicateRefused = false;
            try { set.Insert(0, "a"); } catch (NotSupportedException) { insertRefused = true; }
            try { foreach (string s in set) { } } catch (NotImplementedException) { enumerationRefused = true; }
            set.Add("q");
            try { set.RemoveAll(null); } catch (NullReferenceException) { predicateRefused = true; }
            c.True(insertRefused, "insertion is not supported");
            c.True(enumerationRefused, "enumeration is not implemented");
            c.True(predicateRefused, "a null predicate fails once a member exists");
            bool rangeRefused = false;
            try { string s = set[5]; c.True(s == null, "unreachable"); } catch (ArgumentOutOfRangeException) { rangeRefused = true; }
            c.True(rangeRefused, "a bad index is the list's range error");
            set.Clear();
            c.Same(0, set.Count, "cleared");
            c.Same(-1, set.IndexOf("q"), "cleared members are gone");

            // Random operations against a plain list of the same members.
            Random random = new Random(1234);
            UniqueIndexedList<int> numbers = new UniqueIndexedList<int>();
            List<int> model = new List<int>();
            for (int step = 0; step < 3000; step++)
            {
                int value = random.Next(64);
                switch (random.Next(4))
                {
                    case 0:
                    case 1:
                        numbers.Add(value);
                        if (!model.Contains(value))
                            model.Add(value);
                        break;
                    case 2:
                        c.Same(model.Remove(value) ? 1 : 0, numbers.Remove(value) ? 1 : 0, "remove " + value);
                        break;
                    default:
                        if (numbers.Count > 0)
                        {
                            int index = random.Next(numbers.Count);
                            model.Remove(numbers[index]);
                            numbers.RemoveAt(index);
                        }
                        break;
                }
                c.Same(model.Contains(value) ? 1 : 0, numbers.Contains(value) ? 1 : 0, "membership of " + value);
            }
            CheckInvariant(c, numbers, model, "after random operations");
            numbers.RemoveAll(n => n % 2 == 0);
            model.RemoveAll(n => n % 2 == 0);
            CheckInvariant(c, numbers, model, "after removing the even members");
            return c.Report();
        }
    }
}
