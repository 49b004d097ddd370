using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // The legacy networking's peer: started as a server or connected to one as a client, and
    // closed again. What happens is told to every active game object's scripts
    // (OnServerInitialized, OnConnectedToServer, OnPlayerConnected, OnPlayerDisconnected,
    // OnDisconnectedFromServer, OnFailedToConnect).
    public sealed class Network
    {
        // A server for up to `connections` clients on the port of every interface; with NAT it
        // registers with the facilitator. NoError, or CreateSocketOrThreadFailure when the port
        // cannot be bound. A running connection is closed first.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern NetworkConnectionError InitializeServer(int connections, int listenPort, bool useNat);

        // Asks the server for a connection (OnConnectedToServer once it is set up, OnFailedToConnect
        // when not): NoError when the request went out. A running connection is closed first.
        public static NetworkConnectionError Connect(string IP, int remotePort) { return Connect(IP, remotePort, ""); }

        public static NetworkConnectionError Connect(string IP, int remotePort, string password)
        {
            return Internal_Connect(IP, remotePort, password ?? "");
        }

        // Closes every connection, waiting at most `timeout` milliseconds for the goodbyes.
        public static void Disconnect() { Disconnect(200); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Disconnect(int timeout);

        public static extern NetworkPeerType peerType
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static bool isServer { get { return peerType == NetworkPeerType.Server; } }
        public static bool isClient { get { return peerType == NetworkPeerType.Client; } }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern NetworkConnectionError Internal_Connect(string IP, int remotePort, string password);
    }

    // A connected player, by the player ID the server gave it (the server itself is 0). Shares the
    // native layout: one 32-bit word.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkPlayer
    {
        internal int index;

        public NetworkPlayer(int playerID) { index = playerID; }

        // The player's address as this peer knows it ("" when it is not connected).
        public string ipAddress { get { return Internal_GetIPAddress(index); } }
        public int port { get { return Internal_GetPort(index); } }

        public override string ToString() { return index.ToString(); }
        public override int GetHashCode() { return index.GetHashCode(); }
        public override bool Equals(object other) { return other is NetworkPlayer && ((NetworkPlayer)other).index == index; }
        public static bool operator ==(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
        public static bool operator !=(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern string Internal_GetIPAddress(int index);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetPort(int index);
    }

    // Names a network view: a scene view by its level prefix and number, an allocated one by its
    // number. Shares the native layout: three 32-bit words.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkViewID
    {
        private uint m_LevelPrefix;
        private uint m_ID;
        private uint m_IsSceneID;

        public static NetworkViewID unassigned { get { return new NetworkViewID(); } }

        // Allocated by this peer.
        public bool isMine { get { return Internal_IsMine(ref this); } }
        // The player that allocated it (scene views are the server's).
        public NetworkPlayer owner { get { return new NetworkPlayer(Internal_GetOwner(ref this)); } }

        public override string ToString()
        {
            return m_IsSceneID != 0 ? "SceneID: " + m_ID + " Level Prefix: " + m_LevelPrefix : "AllocatedID: " + m_ID;
        }
        public override int GetHashCode() { return (int)(m_ID ^ (m_LevelPrefix << 16) ^ (m_IsSceneID << 31)); }
        public override bool Equals(object other) { return other is NetworkViewID && this == (NetworkViewID)other; }
        public static bool operator ==(NetworkViewID a, NetworkViewID b)
        {
            return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_IsSceneID == b.m_IsSceneID;
        }
        public static bool operator !=(NetworkViewID a, NetworkViewID b) { return !(a == b); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool Internal_IsMine(ref NetworkViewID id);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetOwner(ref NetworkViewID id);
    }

    // What a script learns of an arriving state or call. Shares the native layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkMessageInfo
    {
        private double m_TimeStamp;
        private NetworkPlayer m_Sender;
        private NetworkViewID m_ViewID;

        // When the message was sent, in seconds on the sender's network clock; -1 when unknown.
        public double timestamp { get { return m_TimeStamp; } }
        public NetworkPlayer sender { get { return m_Sender; } }
        public NetworkViewID viewID { get { return m_ViewID; } }
    }

    // The values of a network view's state, written or read in the order a script serialises
    // them (OnSerializeNetworkView). Valid only during that call: afterwards every call does
    // nothing.
    public sealed class BitStream
    {
        internal IntPtr m_Ptr;

        public bool isReading { get { return Internal_IsReading(m_Ptr); } }
        public bool isWriting { get { return Internal_IsWriting(m_Ptr); } }

        public void Serialize(ref bool value) { Serializeb(m_Ptr, ref value); }
        public void Serialize(ref int value) { Serializei(m_Ptr, ref value); }
        public void Serialize(ref float value) { Serializef(m_Ptr, ref value, 0.00001f); }
        public void Serialize(ref float value, float maxDelta) { Serializef(m_Ptr, ref value, maxDelta); }
        public void Serialize(ref Vector3 value) { Serializev(m_Ptr, ref value, 0.00001f); }
        public void Serialize(ref Vector3 value, float maxDelta) { Serializev(m_Ptr, ref value, maxDelta); }
        public void Serialize(ref Quaternion value) { Serializeq(m_Ptr, ref value, 0.00001f); }
        public void Serialize(ref Quaternion value, float maxDelta) { Serializeq(m_Ptr, ref value, maxDelta); }
        public void Serialize(ref NetworkPlayer value) { Serializei(m_Ptr, ref value.index); }
        public void Serialize(ref NetworkViewID value) { Serializen(m_Ptr, ref value); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool Internal_IsReading(IntPtr packer);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool Internal_IsWriting(IntPtr packer);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializeb(IntPtr packer, ref bool value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializei(IntPtr packer, ref int value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializef(IntPtr packer, ref float value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializev(IntPtr packer, ref Vector3 value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializeq(IntPtr packer, ref Quaternion value, float maxDelta);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Serializen(IntPtr packer, ref NetworkViewID value);
    }

    // Why a connection ended (OnDisconnectedFromServer, OnDisconnectedFromMasterServer): the kit's
    // message numbers.
    public enum NetworkDisconnection
    {
        LostConnection = 20,
        Disconnected = 19,
    }

    // Why a connection failed (OnFailedToConnect, OnFailedToConnectToMasterServer): the kit's
    // message numbers and the engine's own codes.
    public enum NetworkConnectionError
    {
        NoError = 0,
        RSAPublicKeyMismatch = 21,
        InvalidPassword = 23,
        ConnectionFailed = 15,
        TooManyConnectedPlayers = 18,
        ConnectionBanned = 22,
        AlreadyConnectedToServer = 16,
        AlreadyConnectedToAnotherServer = -1,
        CreateSocketOrThreadFailure = -2,
        IncorrectParameters = -3,
        EmptyConnectTarget = -4,
        InternalDirectConnectFailed = -5,
        NATTargetNotConnected = 69,
        NATTargetConnectionLost = 71,
        NATPunchthroughFailed = 73,
    }

    // What the master server answered (OnMasterServerEvent).
    public enum MasterServerEvent
    {
        RegistrationFailedGameType = 0,
        RegistrationFailedGameName = 1,
        RegistrationFailedNoServer = 2,
        RegistrationSucceeded = 3,
        HostListReceived = 4,
    }

    // What the connection test found.
    public enum ConnectionTesterStatus
    {
        Error = -2,
        Undetermined = -1,
        PublicIPIsConnectable = 2,
        PublicIPPortBlocked = 3,
        LimitedNATPunchthroughPortRestricted = 5,
        LimitedNATPunchthroughSymmetric = 6,
        NATpunchthroughFullCone = 7,
        NATpunchthroughAddressRestrictedCone = 8,
    }

    public enum NetworkPeerType
    {
        Disconnected = 0,
        Server = 1,
        Client = 2,
    }

    // How a network view sends its state.
    public enum NetworkStateSynchronization
    {
        Off = 0,
        ReliableDeltaCompressed = 1,
        Unreliable = 2,
    }

    // Who a call goes to: the server alone, everyone but the sender, and buffered for players who join later.
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        All = 2,
        OthersBuffered = 5,
        AllBuffered = 6,
    }
}
