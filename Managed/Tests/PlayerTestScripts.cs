// Script classes the player runs from a bundle: each logs its life through Debug.Log, so the
// player's console shows which steps reached it.
using OrlenEngine;

namespace OrlenTests
{
    public class PlayerLifeScript : MonoBehaviour
    {
        int m_Updates;

        void Awake() { Debug.Log("PlayerLifeScript.Awake"); }
        void Start() { Debug.Log("PlayerLifeScript.Start"); }
        void Update() { ++m_Updates; Debug.Log("PlayerLifeScript.Update " + m_Updates); }
        void OnApplicationQuit() { Debug.Log("PlayerLifeScript.OnApplicationQuit"); }
        void OnDestroy() { Debug.Log("PlayerLifeScript.OnDestroy"); }
    }

    // Asks the player to quit in its second update.
    public class PlayerQuitScript : MonoBehaviour
    {
        int m_Updates;

        void Update()
        {
            if (++m_Updates == 2)
                Application.Quit();
        }
    }
}
