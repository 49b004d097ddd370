using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The player as a client of a server on this machine's `port` (set by the writer; NetworkServer
    // in a second player): each repetition connects, stays a frame and disconnects. A connection
    // that fails (the server not up yet) is asked for again.
    public class NetworkClient : SoakBehaviour
    {
        public int port;

        bool m_Connected;
        bool m_Failed;

        void OnConnectedToServer() { m_Connected = true; }
        void OnFailedToConnect(NetworkConnectionError error) { m_Failed = true; }

        protected override IEnumerator Repetition(int index)
        {
            m_Connected = false;
            while (!m_Connected)
            {
                m_Failed = false;
                NetworkConnectionError error = Network.Connect("127.0.0.1", port);
                if (error != NetworkConnectionError.NoError)
                {
                    Debug.LogError("NetworkClient: no connection asked for to port " + port + " (" + error + ")");
                    yield break;
                }
                while (!m_Connected && !m_Failed)
                    yield return null;
            }
            if (!Network.isClient)
                Debug.LogError("NetworkClient: connected but not a client");
            yield return null;
            Network.Disconnect();
            if (Network.peerType != NetworkPeerType.Disconnected)
                Debug.LogError("NetworkClient: still connected after the disconnect");
            yield return null;
        }
    }
}
