using System;
using System.Runtime.Serialization;

namespace OrlenEngine
{
    // The engine's own exception, raised by native code with a formatted message.
    [Serializable]
    public class OrlenException : Exception
    {
        const int Result = unchecked((int)0x80004003);

        public OrlenException() : base("An engine call failed.")
        {
            HResult = Result;
        }

        public OrlenException(string message) : base(message)
        {
            HResult = Result;
        }

        public OrlenException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = Result;
        }

        protected OrlenException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
