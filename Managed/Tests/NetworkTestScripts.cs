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
