// Scripts of the networking cases (NetworkScriptTests): a receiver of remote procedure calls and
// network instantiations, a script that serialises its state through a network view, and the
// tables that make them and check what they got.
using System;
using System.Collections;
using OrlenEngine;
using OrlenTests.MathTypes;

namespace OrlenTests.Networking
{
    public class RpcReceiver : MonoBehaviour
    {
        public static string last = "";
        public static NetworkMessageInfo lastInfo;
        public static int instantiations;

        void AllKinds(bool b, int i, float f, string s, NetworkPlayer p, NetworkViewID id, Vector3 v, Quaternion q,
                      NetworkMessageInfo info)
        {
            last = b + " " + i + " " + f + " " + (s == null ? "null" : s) + " " + p + " " + id + " " + v.x + "," + v.y + "," + v.z +
                   " " + q.w;
            lastInfo = info;
        }

        void Arrays(int[] numbers, Vector3[] points, bool[] flags, byte[] bytes)
        {
            last = numbers.Length + ":" + numbers[numbers.Length - 1] + " " + points.Length + ":" + points[1].y + " " + flags.Length + ":" +
                   flags[2] + " " + bytes.Length;
        }

        void Names(string[] names) { last = "called with names"; }

        void Throws(int i) { throw new InvalidOperationException("refused " + i); }

        IEnumerator Later(int i)
        {
            last = "started " + i;
            yield return null;
            last = "resumed " + i;
        }

        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            ++instantiations;
            lastInfo = info;
        }
    }

    public class StateScript : MonoBehaviour
    {
        public float health = 5.0f;
        public int score = 3;
        public Vector3 position = new Vector3(1, 2, 3);
        public NetworkViewID target;
        public static BitStream kept;
        public static bool wasWriting;
        public static NetworkMessageInfo lastInfo;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            wasWriting = stream.isWriting;
            stream.Serialize(ref health, 0.01f);
            stream.Serialize(ref score);
            stream.Serialize(ref position);
            stream.Serialize(ref target);
            kept = stream;
            lastInfo = info;
        }
    }

    public static class NetworkCases
    {
        static int Make<T>(string name) where T : Component
        {
            GameObject holder = new GameObject(name);
            holder.AddComponent<T>();
            return holder.GetInstanceID();
        }

        public static int MakeReceiver() { RpcReceiver.last = ""; RpcReceiver.instantiations = 0; return Make<RpcReceiver>("Receiver"); }
        public static int MakeStateScript() { return Make<StateScript>("State"); }
        public static string LastCall() { return RpcReceiver.last; }
        public static int Instantiations() { return RpcReceiver.instantiations; }

        public static string CheckAllKindsInfo()
        {
            Checks c = new Checks();
            c.True(RpcReceiver.lastInfo.timestamp == 2.5, "the remote time in seconds");
            c.Same("-1", RpcReceiver.lastInfo.sender.ToString(), "no player sent it");
            c.Same("AllocatedID: 7", RpcReceiver.lastInfo.viewID.ToString(), "the view it concerns");
            return c.Report();
        }

        // Changes the sending script's values: one within the float's threshold.
        public static void ChangeState(GameObject holder)
        {
            StateScript state = holder.GetComponent<StateScript>();
            state.health += 0.001f;
            state.score = 42;
            state.position = new Vector3(1, 2, 9);
        }

        public static string CheckReceivedState(GameObject holder)
        {
            Checks c = new Checks();
            StateScript state = holder.GetComponent<StateScript>();
            c.Same(5.0f, state.health, "the drift stayed below the threshold");
            c.Same(42, state.score, "the changed score");
            c.Same(9.0f, state.position.z, "the position of the full state");
            c.True(state.target == NetworkViewID.unassigned, "the view ID field came through unchanged");
            c.True(!StateScript.wasWriting, "the receiving side reads");
            c.True(StateScript.kept != null && !StateScript.kept.isReading && !StateScript.kept.isWriting,
                   "a stream kept past its call is detached");
            return c.Report();
        }
    }
}

namespace OrlenTests.Networking
{
    // The scripts' own peer (Network): started as a server, connected as a client and closed, as
    // the C++ side (NetworkScriptTests) steps the managers between the calls.
    public static class NetworkPeerCases
    {
        public static string WithoutAManagerNothingStarts()
        {
            Checks c = new Checks();
            c.Same((int)NetworkConnectionError.CreateSocketOrThreadFailure, (int)Network.InitializeServer(2, 0, false), "no server");
            c.Same((int)NetworkConnectionError.CreateSocketOrThreadFailure, (int)Network.Connect("127.0.0.1", 7), "no client");
            c.True(Network.peerType == NetworkPeerType.Disconnected && !Network.isServer && !Network.isClient, "disconnected");
            Network.Disconnect();
            return c.Report();
        }

        public static string AServerStartsAndCloses()
        {
            Checks c = new Checks();
            c.Same((int)NetworkConnectionError.NoError, (int)Network.InitializeServer(2, 0, false), "a server on a port of the kernel's choice");
            c.True(Network.isServer && !Network.isClient && Network.peerType == NetworkPeerType.Server, "a server");
            Network.Disconnect(0);
            c.True(Network.peerType == NetworkPeerType.Disconnected, "closed");
            c.Same((int)NetworkConnectionError.IncorrectParameters, (int)Network.InitializeServer(2, 70000, false), "a port past 65535");
            c.Same((int)NetworkConnectionError.IncorrectParameters, (int)Network.InitializeServer(-1, 0, false), "a negative count");
            c.Same((int)NetworkConnectionError.IncorrectParameters, (int)Network.Connect("127.0.0.1", 0), "no port to connect to");
            c.True(Network.peerType == NetworkPeerType.Disconnected, "nothing started by the refusals");
            return c.Report();
        }

        public static int Connect(int port) { return (int)Network.Connect("127.0.0.1", port, null); }
        public static int PeerType() { return (int)Network.peerType; }
        public static void Disconnect() { Network.Disconnect(); }
    }
}
