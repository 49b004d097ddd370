using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Plays an AudioClip at its game object's position.
    public sealed class AudioSource : Behaviour
    {
        public extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern AudioClip clip
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        // The delay counts samples at 44100 Hz; the engine warns that it is deprecated.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Play(ulong delay);

        public void Play()
        {
            Play(0);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Stop();

        public void Pause()
        {
            INTERNAL_CALL_Pause(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Pause(AudioSource self);
    }

    // One sound. A clip made by a script is fed by the reader delegate; the engine calls it on its
    // audio thread.
    public sealed class AudioClip : Object
    {
        public delegate void PCMReaderCallback(float[] data);
        public delegate void PCMSetPositionCallback(int position);

        private PCMReaderCallback m_PCMReaderCallback = null;
        private PCMSetPositionCallback m_PCMSetPositionCallback = null;

        private void InvokePCMReaderCallback(float[] data)
        {
            if (m_PCMReaderCallback != null)
                m_PCMReaderCallback(data);
        }

        private void InvokePCMSetPositionCallback(int position)
        {
            if (m_PCMSetPositionCallback != null)
                m_PCMSetPositionCallback(position);
        }
    }

    public sealed class AudioSettings
    {
        public delegate void AudioConfigurationChangeHandler(bool deviceWasChanged);

        public static event AudioConfigurationChangeHandler OnAudioConfigurationChanged;

        internal static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
        {
            if (OnAudioConfigurationChanged != null)
                OnAudioConfigurationChanged(deviceWasChanged);
        }
    }
}
