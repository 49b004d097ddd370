/*
 * Pins down the exact bits of view IDs and packed values, the arithmetic that maps IDs to owners,
 * and the delta form that sends just what moved past a threshold. The packer tests push values
 * through one serialize function for both writing and reading, as the stream carries no field
 * names and relies on order. In delta form, each side passes in its previous state and gets a new
 * one, which becomes the previous state of the next update. The two must stay byte for byte equal,
 * or later deltas would be applied to the wrong base.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

using RakNet::BitStream;

TEST(NetworkViewIDWire, EachIDTakesTheShortestFormThatHoldsIt)
{
    struct Case
    {
        NetworkViewID id;
        uint32_t bits;
    };
    // The rows sit on the limits. The 16-bit scene form has 4 bits of prefix and 10 of ID (15,
    // 1023), the 32-bit form 15 and 14 (0x7FFF, 0x3FFF). Allocated IDs get 14 or 29 bits. Anything
    // larger writes no bits at all.
    for (const Case& c : {Case{NetworkViewID::Scene(15, 1023), 16}, Case{NetworkViewID::Scene(16, 1023), 32},
                          Case{NetworkViewID::Scene(0, 1024), 32}, Case{NetworkViewID::Scene(0x7FFF, 0x3FFF), 32},
                          Case{NetworkViewID::Scene(0, 16384), 0}, Case{NetworkViewID::Scene(0x8000, 1), 0},
                          Case{NetworkViewID::Allocated(16383), 16}, Case{NetworkViewID::Allocated(16384), 32},
                          Case{NetworkViewID::Allocated((1u << 29) - 1), 32}, Case{NetworkViewID::Allocated(1u << 29), 0}})
    {
        SCOPED_TRACE(c.id.ToString());
        BitStream stream;
        c.id.Write(stream);
        ASSERT_EQ(stream.GetNumberOfBitsUsed(), c.bits);
        if (c.bits == 0)
            continue;
        NetworkViewID read;
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(read, c.id);
    }
}

TEST(NetworkViewIDWire, LeadingBitsNameTheForm)
{
    BitStream stream;
    NetworkViewID::Scene(3, 5).Write(stream);      // 0 0 0011 0000000101
    NetworkViewID::Allocated(20000).Write(stream); // 1 0 1 then 29 bits
    // Two zero bits, 0011 and the top two bits of the ten-bit 5 fill the first byte; the second
    // holds its remaining eight. The next ID then starts on a byte boundary.
    EXPECT_EQ(stream.GetData()[0], 0b00001100);
    EXPECT_EQ(stream.GetData()[1], 0b00000101);
    EXPECT_EQ(stream.GetData()[2] >> 5, 0b101);

    // Fewer than 16 bits, or a long form cut short, fail; a 64-bit form is taken after three bits.
    BitStream shortStream;
    shortStream.WriteField(0, 15);
    // Starting from a recognisable ID shows that a failed read leaves the target untouched.
    NetworkViewID id = NetworkViewID::Allocated(7);
    EXPECT_FALSE(id.Read(shortStream));
    EXPECT_EQ(id, NetworkViewID::Allocated(7));
    // The header promises 29 bits but 20 follow. With 23 bits in total the stream passes the
    // 16-bit minimum, so it is the body that falls short.
    BitStream cut;
    cut.WriteField(0b101, 3);
    cut.WriteField(0, 20);
    EXPECT_FALSE(id.Read(cut));
    BitStream wide;
    wide.WriteField(0b110, 3);
    wide.WriteField(0xFFFFFFFF, 32);
    wide.WriteField(0xFFFFFFFF, 29);
    ASSERT_TRUE(id.Read(wide));
    EXPECT_EQ(id, NetworkViewID::Scene(0, 0));
    // The 61 bits after the header stay unread, so whatever reads on from this stream meets them
    // next.
    EXPECT_EQ(wide.GetReadOffset(), 3u);
}

TEST(NetworkViewIDWire, Texts)
{
    // The text puts the ID first and the prefix second, the reverse of the order Scene takes them
    // in.
    EXPECT_EQ(NetworkViewID::Scene(2, 40).ToString(), "SceneID: 40 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(51).ToString(), "AllocatedID: 51");
}

TEST(NetworkViewIDAllocator, OwnersOnServerAndClient)
{
    NetworkViewIDAllocator server;
    // With batches of 50, the owner is looked up under ID / 50: 49 falls in batch 0, 50 in batch 1
    // and 100 in batch 2, which nobody was given.
    server.Clear(50, 100, 0, 0);
    EXPECT_EQ(server.AllocateBatch(0), 0u);
    EXPECT_EQ(server.AllocateBatch(3), 1u);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(49)), 0);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(50)), 3);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(100)), -1) << "past the batches given out";
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(1, 2)), 0);

    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 3);
    client.FeedAvailableBatch(1);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(60)), 3);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(10)), 0) << "another's batch is the server's to this client";
    // Batch 1 covers IDs 50 to 99, kept as the first ID and a count.
    EXPECT_EQ(client.GetFreeRanges(), (std::vector<std::pair<uint32_t, uint32_t>>{{50, 50}}));

    NetworkViewIDAllocator noBatches;
    // A batch size of 0 must not reach the division that finds the batch.
    noBatches.Clear(0, 100, 0, 0);
    noBatches.AllocateBatch(5);
    EXPECT_EQ(noBatches.FindOwner(NetworkViewID::Allocated(999)), 5) << "batch size 0 puts every ID in batch 0";
}

namespace
{
// One value of each kind the packer handles. The tests fill it with braces in declaration order,
// so moving a member changes what they send.
struct PackedValues
{
    float f = 0;
    int32_t i = 0;
    uint8_t b = 0;
    bool flag = false;
    NetworkViewID id;
    Vector3f v;
};

// Used for both directions: the packer's mode decides whether a value is written or overwritten.
// Reader and writer stay in step because they share this order and these thresholds.
void SerializeValues(BitstreamPacker& packer, PackedValues& values)
{
    packer.Serialize(values.f, 0.01f);
    packer.Serialize(values.i);
    packer.Serialize(values.b);
    packer.Serialize(values.flag);
    packer.Serialize(values.id);
    packer.Serialize(values.v, 0.01f);
}
} // namespace

TEST(BitstreamPacker, PlainFormWritesEveryValueInFull)
{
    PackedValues sent{2.5f, -7, 200, true, NetworkViewID::Allocated(9), {1, 2, 3}};
    BitStream stream;
    BitstreamPacker writer(stream, false);
    SerializeValues(writer, sent);
    EXPECT_TRUE(writer.HasChanged());
    // That is 185 bits: the ID takes its short 16-bit form, and the bool a single bit, with no
    // padding between values.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 32u + 32u + 8u + 1u + 16u + 96u);

    PackedValues received;
    BitstreamPacker reader(stream, true);
    SerializeValues(reader, received);
    EXPECT_TRUE(reader.IsReadOK());
    EXPECT_EQ(received.f, 2.5f);
    EXPECT_EQ(received.i, -7);
    EXPECT_EQ(received.b, 200);
    EXPECT_TRUE(received.flag);
    EXPECT_EQ(received.id, NetworkViewID::Allocated(9));
    EXPECT_EQ(received.v, Vector3f(1, 2, 3));

    // A stream that runs out fails the read, whatever the value's kind.
    BitStream empty;
    BitstreamPacker starved(empty, true);
    float f = 4.0f;
    starved.Serialize(f);
    EXPECT_FALSE(starved.IsReadOK());
    EXPECT_EQ(f, 4.0f);
}

TEST(BitstreamPacker, DeltaFormAgainstThePreviousState)
{
    // Against an empty previous state: a zero integer costs one bit, a non-zero one 33.
    {
        BitStream stream;
        PackedState state;
        BitstreamPacker writer(stream, &state, nullptr, 0, false);
        int32_t zero = 0, five = 5;
        writer.Serialize(zero);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
        EXPECT_FALSE(writer.HasChanged());
        writer.Serialize(five);
        // One bit for the zero plus 1 + 32 for the five.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 34u);
        EXPECT_TRUE(writer.HasChanged());
        // The state takes 4 bytes for each integer, including the one that cost a single bit, so
        // its layout does not depend on what changed.
        EXPECT_EQ(state.size(), 8u);
    }
    // A float within maxDelta is one 0 bit and the new state keeps the previous value.
    {
        BitStream stream;
        PackedState first, second;
        float a = 1.0f;
        BitstreamPacker(stream, &first, nullptr, 0, false).Serialize(a, 0.00001f);
        // The first write only serves to fill the state; dropping its bits lets the count below
        // measure the second write alone.
        stream.Reset();
        float b = 1.000001f;
        BitstreamPacker writer(stream, &second, first.data(), int(first.size()), false);
        writer.Serialize(b, 0.00001f);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
        EXPECT_FALSE(writer.HasChanged());
        float kept = 0;
        std::memcpy(&kept, second.data(), 4);
        EXPECT_EQ(kept, 1.0f);
    }
    // Bools always take exactly one bit, changed or not.
    {
        BitStream stream;
        PackedState state;
        // A bool occupies one byte in the state, here true.
        const uint8_t previous[] = {1};
        BitstreamPacker writer(stream, &state, previous, 1, false);
        bool same = true;
        writer.Serialize(same);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
        EXPECT_FALSE(writer.HasChanged());
    }
}

TEST(BitstreamPacker, BothSidesKeepMatchingStatesAcrossUpdates)
{
    PackedState sentState, receivedState;
    PackedValues sender{1.0f, 3, 4, false, NetworkViewID::Scene(1, 2), {0, 0, 0}}, receiver;
    // The float goes 1.004, 1.008, 1.012 against a stored 1.0. The differences 0.004 and 0.008
    // stay unsent, 0.012 passes. If the state took the current value each time, the drift would
    // never be sent.
    const float drifts[] = {0.004f, 0.004f, 0.004f}; // adds up past 0.01 on the third step
    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        if (step > 0)
            sender.f += drifts[step - 1];
        // The integer changes while the float's drift is still held back, so this update mixes
        // sent and unsent values.
        if (step == 2)
            sender.i = 4;
        BitStream stream;
        PackedState newSent, newReceived;
        BitstreamPacker writer(stream, &newSent, sentState.data(), int(sentState.size()), false);
        SerializeValues(writer, sender);
        BitstreamPacker reader(stream, &newReceived, receivedState.data(), int(receivedState.size()), true);
        SerializeValues(reader, receiver);
        EXPECT_TRUE(reader.IsReadOK());
        EXPECT_EQ(newSent, newReceived) << "both sides hold the same state";
        // The new states take over after both sides are done, since the packers read the old ones
        // while filling the new.
        sentState = newSent;
        receivedState = newReceived;
        // The float is not compared inside the loop, as the receiver may lag by up to the
        // threshold.
        EXPECT_EQ(receiver.i, sender.i);
        EXPECT_EQ(receiver.id, sender.id);
    }
    EXPECT_FLOAT_EQ(receiver.f, 1.012f) << "the drift went through once it passed maxDelta";
}

TEST(BitstreamPacker, AShortStreamLeavesThePreviousValues)
{
    PackedValues previous{9.0f, 11, 12, true, NetworkViewID::Allocated(3), {4, 5, 6}};
    PackedState previousState;
    BitStream full;
    {
        BitstreamPacker writer(full, &previousState, nullptr, 0, false);
        SerializeValues(writer, previous);
    }
    // The stream ends after 33 bits. From there on the reader takes each value from the previous
    // state, which is how 11 and 12 appear in a struct that started at zero.
    BitStream shortStream;
    shortStream.WriteBit(true);
    shortStream.Write(1.5f); // only the float arrives
    PackedValues received;
    PackedState newState;
    BitstreamPacker reader(shortStream, &newState, previousState.data(), int(previousState.size()), true);
    SerializeValues(reader, received);
    EXPECT_FALSE(reader.IsReadOK());
    EXPECT_EQ(received.f, 1.5f);
    EXPECT_EQ(received.i, 11);
    EXPECT_EQ(received.b, 12);
    EXPECT_EQ(received.id, NetworkViewID::Allocated(3));
    EXPECT_EQ(received.v, Vector3f(4, 5, 6));
    // The new state is still filled to its full length, with previous values where nothing
    // arrived.
    EXPECT_EQ(newState.size(), previousState.size());
}
