// The script half of AudioFilterBenchmark: a script filter that leaves its samples as they are.
using OrlenEngine;

namespace OrlenBenchmarks
{
    public sealed class NoOpAudioFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
        }
    }
}
