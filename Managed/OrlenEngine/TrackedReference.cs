using System;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // The base of wrappers of native records that are not engine objects. A reference whose record
    // is gone (a zero pointer) equals null.
    [StructLayout(LayoutKind.Sequential)]
    public class TrackedReference
    {
        internal IntPtr nativePointer;

        protected TrackedReference() { }

        public static bool operator ==(TrackedReference x, TrackedReference y)
        {
            object xo = x;
            object yo = y;
            if (yo == null && xo == null)
                return true;
            if (yo == null)
                return x.nativePointer == IntPtr.Zero;
            if (xo == null)
                return y.nativePointer == IntPtr.Zero;
            return x.nativePointer == y.nativePointer;
        }

        public static bool operator !=(TrackedReference x, TrackedReference y) { return !(x == y); }

        public override bool Equals(object o) { return (o as TrackedReference) == this; }

        public override int GetHashCode() { return nativePointer.GetHashCode(); }
    }
}
