using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The player as a server on `port` (set by the writer): started in the first repetition, each
    // repetition one client connecting and leaving (NetworkClient in a second player), the server
    // closed after the last.
    public class NetworkServer : SoakBehaviour
    {
        public const int Connections = 4;

        public int port;

        int m_Connected;
        int m_Disconnected;

        void OnPlayerConnected(NetworkPlayer player) { ++m_Connected; }
        void OnPlayerDisconnected(NetworkPlayer player) { ++m_Disconnected; }

        protected override IEnumerator Repetition(int index)
        {
            if (index == 0)
            {
                NetworkConnectionError error = Network.InitializeServer(Connections, port, false);
                if (error != NetworkConnectionError.NoError || !Network.isServer)
                    Debug.LogError("NetworkServer: no server on port " + port + " (" + error + ")");
            }
            while (m_Connected <= index)
                yield return null;
            while (m_Disconnected <= index)
                yield return null;
            if (index == count - 1)
                Network.Disconnect();
        }
    }
}
