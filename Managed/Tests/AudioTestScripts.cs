using System;
using System.Threading;
using OrlenEngine;

namespace OrlenTests
{
    // What the audio filters saw, read by the native tests. Written on the kit's mixer thread.
    public static class AudioFilterLog
    {
        public static int calls;
        public static int reusedArrays;
        public static int lastLength;
        public static int lastChannels;
        public static int mainThreadCalls;
        public static int overlaps;
        public static int throws;
        public static int slowEntered;
        public static int slowExited;
        public static int clipReads;
        public static int clipReadLength;
        public static int clipPosition;
        static int inside;
        static int mainThread;
        static float[] lastArray;

        public static void Reset()
        {
            calls = reusedArrays = lastLength = lastChannels = mainThreadCalls = overlaps = throws = 0;
            slowEntered = slowExited = clipReads = clipReadLength = clipPosition = inside = 0;
            lastArray = null;
            mainThread = Thread.CurrentThread.ManagedThreadId;
        }

        public static void Enter(float[] data, int channels)
        {
            if (Interlocked.Increment(ref inside) > 1)
                Interlocked.Increment(ref overlaps);
            calls++;
            if (ReferenceEquals(data, lastArray))
                reusedArrays++;
            lastArray = data;
            lastLength = data.Length;
            lastChannels = channels;
            if (Thread.CurrentThread.ManagedThreadId == mainThread)
                mainThreadCalls++;
        }

        public static void Leave()
        {
            Interlocked.Decrement(ref inside);
        }

        public static int Calls() { return calls; }
        public static int ReusedArrays() { return reusedArrays; }
        public static int LastLength() { return lastLength; }
        public static int LastChannels() { return lastChannels; }
        public static int MainThreadCalls() { return mainThreadCalls; }
        public static int Overlaps() { return overlaps; }
        public static int Throws() { return throws; }
        public static int SlowEntered() { return slowEntered; }
        public static int SlowExited() { return slowExited; }
        public static int ClipReads() { return clipReads; }
        public static int ClipReadLength() { return clipReadLength; }
        public static int ClipPosition() { return clipPosition; }

        // A script-fed clip's reader: a constant level of 0.5, and the position it was moved to.
        public static void FillClip(float[] data)
        {
            clipReads++;
            clipReadLength = data.Length;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.5f;
        }

        public static void MoveClip(int position)
        {
            clipPosition = position;
        }
    }

    // Scales what passes by its gain (0 silences it).
    public class GainAudioFilter : MonoBehaviour
    {
        public float gain = 0.0f;

        void OnAudioFilterRead(float[] data, int channels)
        {
            AudioFilterLog.Enter(data, channels);
            for (int i = 0; i < data.Length; ++i)
                data[i] *= gain;
            Thread.Sleep(0);
            AudioFilterLog.Leave();
        }
    }

    public class ThrowingAudioFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            AudioFilterLog.throws++;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.0f;
            throw new InvalidOperationException("the filter failed");
        }
    }

    // Holds the mixer thread in its first call for a while, so that the main thread can act during
    // a call; the later calls return at once.
    public class SlowAudioFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            if (AudioFilterLog.slowEntered != 0)
                return;
            AudioFilterLog.slowEntered = 1;
            Thread.Sleep(150);
            AudioFilterLog.slowExited = 1;
        }
    }
}

namespace OrlenTests.Audio
{
    using OrlenEngine;
    using OrlenTests.Api;
    using OrlenTests.MathTypes;
    using Object = OrlenEngine.Object;

    // Case tables of the managed audio source, run by the audio tests: each returns its failed
    // cases, one a line, so an empty text means every case held.
    public static class AudioSourceCases
    {
        // The source the last case made, for the native side to look at.
        public static AudioSource lastSource;

        public static string VolumeIsKeptWithinZeroAndOne()
        {
            Checks c = new Checks();
            GameObject speaker = new GameObject("Speaker");
            AudioSource source = speaker.AddComponent<AudioSource>();
            c.Same(1.0f, source.volume, "a new source plays at full volume");
            source.volume = 1.5f;
            c.Same(1.0f, source.volume, "above one");
            source.volume = -0.5f;
            c.Same(0.0f, source.volume, "below zero");
            source.volume = 0.25f;
            c.Same(0.25f, source.volume, "in range");
            c.True(source.clip == null, "no clip yet");
            Object.DestroyImmediate(speaker);
            return c.Report();
        }

        // Plays the source of a game object named "Speaker" the native side made, a second late.
        public static string PlayWithTheOldDelayArgument()
        {
            Checks c = new Checks();
            GameObject speaker = GameObject.Find("Speaker");
            c.True(speaker != null, "the native side's speaker");
            if (speaker == null)
                return c.Report();
            lastSource = speaker.GetComponent<AudioSource>();
            lastSource.Play(44100);
            return c.Report();
        }

        public static string CallsOnADestroyedSourceThrow()
        {
            Checks c = new Checks();
            GameObject speaker = new GameObject("Gone");
            AudioSource source = speaker.AddComponent<AudioSource>();
            Object.DestroyImmediate(speaker);
            c.Same("NullReferenceException", Catch.Of(() => source.Play()).Split(':')[0], "Play");
            c.Same("NullReferenceException", Catch.Of(() => { float v = source.volume; }).Split(':')[0], "volume");
            c.Same("NullReferenceException", Catch.Of(() => source.Stop()).Split(':')[0], "Stop");
            c.Same("NullReferenceException", Catch.Of(() => source.Pause()).Split(':')[0], "Pause");
            return c.Report();
        }
    }
}
