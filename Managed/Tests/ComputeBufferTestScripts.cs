// Case tables of the managed ComputeBuffer, run by the script bindings' tests over the recording
// device, which checks what reached it; each returns its failed cases, one a line.
using System.Threading;
using OrlenEngine;
using OrlenTests.Api;
using OrlenTests.MathTypes;

namespace OrlenTests.ComputeBuffers
{
    public static class ComputeBufferCases
    {
        // A buffer of four 8-byte elements filled from arrays longer and shorter than it, then
        // released twice and filled again.
        public static string FillAndRelease()
        {
            Checks c = new Checks();
            ComputeBuffer buffer = new ComputeBuffer(4, 8);
            buffer.SetData(new float[10]);
            buffer.SetData(new float[3]);
            buffer.SetData(new float[0]);
            c.Same("NullReferenceException", Catch.Of(() => buffer.SetData(null)).Split(':')[0], "a null array");
            buffer.Release();
            buffer.Dispose();
            c.Same("NullReferenceException: GetRef", Catch.Of(() => buffer.SetData(new float[2])), "a released buffer");
            return c.Report();
        }

        // Marshalled bools are 4 bytes, stored ones 1: only the array's own bytes are sent.
        public static void FillFromBools()
        {
            using (ComputeBuffer buffer = new ComputeBuffer(16, 1))
                buffer.SetData(new bool[8]);
        }

        public static void CopyCounters()
        {
            ComputeBuffer append = new ComputeBuffer(4, 4, ComputeBufferType.Append);
            ComputeBuffer counter = new ComputeBuffer(4, 4, ComputeBufferType.Counter);
            ComputeBuffer plain = new ComputeBuffer(4, 4);
            ComputeBuffer.CopyCount(append, plain, 12);
            ComputeBuffer.CopyCount(counter, plain, 0);
            ComputeBuffer.CopyCount(plain, append, 0);
            ComputeBuffer.CopyCount(append, null, 0);
            ComputeBuffer.CopyCount(null, plain, 0);
            append.Release();
            counter.Release();
            plain.Release();
        }

        // Released from another thread, as the finaliser's thread does.
        public static void ReleaseOffTheMainThread()
        {
            ComputeBuffer buffer = new ComputeBuffer(2, 16);
            Thread releasing = new Thread(() => buffer.Release());
            releasing.Start();
            releasing.Join();
        }

        // Graphics' uses of a buffer: a released one is refused by both.
        public static string GraphicsUses()
        {
            Checks c = new Checks();
            ComputeBuffer arguments = new ComputeBuffer(4, 4, ComputeBufferType.DrawIndirect);
            Graphics.SetRandomWriteTarget(1, arguments);
            Graphics.DrawProceduralIndirect(MeshTopology.Points, arguments, 16);
            arguments.Release();
            c.Same("NullReferenceException: GetRef", Catch.Of(() => Graphics.SetRandomWriteTarget(1, arguments)), "a released buffer as a write target");
            c.Same("NullReferenceException: GetRef", Catch.Of(() => Graphics.SetRandomWriteTarget(1, null)), "no buffer as a write target");
            Graphics.DrawProceduralIndirect(MeshTopology.Points, arguments);
            Graphics.DrawProceduralIndirect(MeshTopology.Points, null);
            return c.Report();
        }
    }
}
