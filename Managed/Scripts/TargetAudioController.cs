using System;
using System.Collections;
using OrlenEngine;

// The shared content's sound: the chosen target's narration over the background music, which is
// ducked while the narration speaks, and the particle effect that runs with the music. Driven by
// TargetContentManager only: Select when a target takes the content, Play on every later frame it
// keeps it, Pause in every frame without a found target.
public class TargetAudioController : MonoBehaviour
{
    public const float NormalVolume = 0.4f;
    public const float DuckedVolume = 0.1f;
    public const float PausedVolume = 1.0f;
    public const float FadeRate = 0.2f;          // volume units per second of frame time
    public const float NarrationDelay = 10.0f;   // seconds of game time after Play
    public const float DuckedHold = 7.0f;        // seconds at the ducked level

    public AudioClip[] narrationClips;
    [FieldSpacing(8), FieldHeader("Referencies")]
    public AudioSource music;
    public AudioSource narration;
    public ParticleSystem effect;
    bool isPlaying;
    MusicDuckRoutine duckRoutine;

    public bool IsPlaying { get { return isPlaying; } }

    public void Select(int index)
    {
        music.Stop();
        narration.clip = null;
        AudioClip clip = narrationClips[index];
        if (clip != null)
            narration.clip = clip;
        StopDucking();
        music.volume = NormalVolume;
        effect.Stop();
        isPlaying = false;
    }

    public void Pause()
    {
        music.Pause();
        narration.Pause();
        StopDucking();
        music.volume = PausedVolume;
        isPlaying = false;
    }

    public void Play()
    {
        if (isPlaying)
            return;
        music.Play();
        if (narration.clip != null)
        {
            duckRoutine = DuckMusic();
            StartCoroutine(duckRoutine);
        }
        effect.Play();
        isPlaying = true;
    }

    public MusicDuckRoutine DuckMusic()
    {
        return new MusicDuckRoutine(this);
    }

    void StopDucking()
    {
        if (duckRoutine == null)
            return;
        StopCoroutine(duckRoutine);
        duckRoutine = null;
    }

    // Ten seconds after Play the narration starts and the music fades to the ducked level; seven
    // seconds after reaching it the music fades back. States: 0 not started, 1 waiting for the
    // narration, 2 fading down, 3 holding, 4 fading up, -1 finished.
    public sealed class MusicDuckRoutine : IEnumerator, IDisposable
    {
        readonly TargetAudioController m_Controller;
        int m_State;
        object m_Current;

        public MusicDuckRoutine(TargetAudioController controller) { m_Controller = controller; }

        public int State { get { return m_State; } }
        public object Current { get { return m_Current; } }

        public bool MoveNext()
        {
            AudioSource music = m_Controller.music;
            switch (m_State)
            {
            case 0:
                m_Current = new WaitForSeconds(NarrationDelay);
                m_State = 1;
                return true;
            case 1:
                m_Controller.narration.Play();
                m_State = 2;
                goto case 2;
            case 2:
                if (music.volume != DuckedVolume)
                {
                    music.volume = Mathf.Clamp(music.volume - FadeRate * Time.deltaTime, DuckedVolume, NormalVolume);
                    m_Current = null;
                    return true;
                }
                m_Current = new WaitForSeconds(DuckedHold);
                m_State = 3;
                return true;
            case 3:
                m_State = 4;
                goto case 4;
            case 4:
                if (music.volume != NormalVolume)
                {
                    music.volume = Mathf.Clamp(music.volume + FadeRate * Time.deltaTime, DuckedVolume, NormalVolume);
                    m_Current = null;
                    return true;
                }
                break;
            }
            m_State = -1;
            m_Current = null;
            return false;
        }

        public void Reset() { throw new NotSupportedException(); }

        public void Dispose()
        {
            m_State = -1;
            m_Current = null;
        }
    }
}
