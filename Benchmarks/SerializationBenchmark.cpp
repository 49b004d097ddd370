// LinearRead against plain memory copies of the same bytes: a 1 MiB stream of plain arrays (one
// bulk copy per array) and a stream of records with many small fields (one typed read each).
#include "Benchmarks/Common/CopyBytesPeer.h"
#include "Benchmarks/Common/RatioReporter.h"
#include <cstring>
#include <vector>
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"

namespace
{
// Prepares two byte streams by saving sample values with SaveValueToBytes, then times reading them
// back. Each stream is built once in a function-local static and fetched before the timed loop, so
// the saving is not measured. The Transfer templates fix the field order for both saving and
// loading. The hand-written reader repeats that order by hand, so a field added to or moved in
// ManyFields has to change in both places.
struct PlainArrays
{
    dynamic_array<uint32_t> m_Indices{kMemDefault};
    dynamic_array<Vector3f> m_Positions{kMemDefault};
    dynamic_array<float> m_Weights{kMemDefault};

    static const char* GetTypeString() { return "PlainArrays"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Indices);
        TRANSFER(m_Positions);
        TRANSFER(m_Weights);
    }
};

// Twenty-four fields of the kinds native classes hold, 100 bytes in the stream.
struct ManyFields
{
    int32_t m_Id;
    float m_Speed;
    float m_Mass;
    Vector3f m_Position;
    Quaternionf m_Rotation;
    Vector3f m_Scale;
    // The colour takes 4 bytes in the stream, as does each plain 32-bit field around it.
    ColorRGBA32 m_Tint;
    uint32_t m_Layer;
    int32_t m_Order;
    float m_Drag;
    float m_AngularDrag;
    // The fields before this one add up to 72 bytes, a multiple of 8, so the 64-bit value needs no
    // padding in front of it.
    int64_t m_Stamp;
    uint8_t m_Enabled;
    uint8_t m_Visible;
    // The two single bytes and this 16-bit field fill one 4-byte group (80 to 83), so m_Offset
    // starts at 84 without a gap and the record ends at 100.
    uint16_t m_Flags;
    Vector2f m_Offset;
    float m_Radius;
    int32_t m_Priority;

    static const char* GetTypeString() { return "ManyFields"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Id); TRANSFER(m_Speed); TRANSFER(m_Mass); TRANSFER(m_Position); TRANSFER(m_Rotation);
        TRANSFER(m_Scale); TRANSFER(m_Tint); TRANSFER(m_Layer); TRANSFER(m_Order); TRANSFER(m_Drag);
        TRANSFER(m_AngularDrag); TRANSFER(m_Stamp); TRANSFER(m_Enabled); TRANSFER(m_Visible);
        TRANSFER(m_Flags); TRANSFER(m_Offset); TRANSFER(m_Radius); TRANSFER(m_Priority);
    }
};

struct ManyFieldsStream
{
    static constexpr int kCount = 4096;
    // The array takes about 400 KB, so the instances here live in static storage or on the heap,
    // not on the stack.
    ManyFields records[kCount];
    static const char* GetTypeString() { return "ManyFieldsStream"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The count is fixed and is not written, so the stream is just 4096 records of 100 bytes
        // end to end, 409,600 bytes.
        for (ManyFields& record : records)
            transfer.Transfer(record, "data");
    }
};

const std::vector<uint8_t>& PlainArrayStream()
{
    static const std::vector<uint8_t> bytes = [] {
        PlainArrays arrays;
        for (uint32_t i = 0; i < 65536; ++i)
            arrays.m_Indices.push_back(i * 3);
        for (int i = 0; i < 43690 / 2; ++i)
            arrays.m_Positions.push_back(Vector3f(float(i), 1, 2));
        // Weights fill what the other arrays leave of 1 MiB. The indices give 262,144 bytes and
        // the 21,845 positions 262,140; with the 12 added, the loop stops at 131,070 weights,
        // where the sum is exactly 1,048,576.
        while (arrays.m_Indices.size() * 4 + arrays.m_Positions.size() * 12 + arrays.m_Weights.size() * 4 + 12 < (1 << 20))
            arrays.m_Weights.push_back(0.5f);
        dynamic_array<uint8_t> out(kMemDefault);
        SaveValueToBytes(arrays, out);
        return std::vector<uint8_t>(out.begin(), out.end());
    }();
    return bytes;
}

ManyFieldsStream& SampleRecords()
{
    static ManyFieldsStream* stream = [] {
        ManyFieldsStream* records = new ManyFieldsStream();
        // Zeroing the raw memory gives each field a known value, whatever the constructors of the
        // vector types leave behind. The cast to void* tells the compiler that overwriting a class
        // type is intended.
        std::memset(static_cast<void*>(records), 0, sizeof(ManyFieldsStream));
        for (int i = 0; i < ManyFieldsStream::kCount; ++i)
            records->records[i].m_Id = i;
        return records;
    }();
    // The records are never freed; the static pointer keeps them until the process ends.
    return *stream;
}

const std::vector<uint8_t>& ManyFieldStreamBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        dynamic_array<uint8_t> out(kMemDefault);
        SaveValueToBytes(SampleRecords(), out);
        return std::vector<uint8_t>(out.begin(), out.end());
    }();
    return bytes;
}

void LinearReadPlainArraysOrlen(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = PlainArrayStream();
    // Declared outside the loop, so making and destroying the arrays is not part of the timing.
    PlainArrays arrays;
    for (auto _ : state)
    {
        LoadValueFromMemory<LinearRead>(arrays, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(arrays.m_Weights.data());
    }
    // Counts stream bytes, so the figure is a rate that can be set beside a memory copy of the
    // same stream.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void LinearReadPlainArraysMemcpy(benchmark::State& state) { CopyBytesPeer(state, PlainArrayStream()); }

void LinearReadManyFieldsOrlen(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = ManyFieldStreamBytes();
    // Static because of its size. The hand-written reader has a destination of its own, so neither
    // benchmark writes into the other's.
    static ManyFieldsStream destination;
    for (auto _ : state)
    {
        LoadValueFromMemory<LinearRead>(destination, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(&destination);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// What a hand-written reader does: one memcpy per field from a moving pointer.
template<class T>
inline void CopyField(const uint8_t*& in, T& field)
{
    // memcpy works at any address, so the stream position need not be aligned for T. The pointer
    // is taken by reference, which lets the next call go on where this one ended.
    std::memcpy(&field, in, sizeof(T));
    in += sizeof(T);
}

void LinearReadManyFieldsHandWritten(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = ManyFieldStreamBytes();
    static ManyFieldsStream destination;
    for (auto _ : state)
    {
        const uint8_t* in = bytes.data();
        for (ManyFields& r : destination.records)
        {
            // The order must be that of ManyFields::Transfer, since the stream carries nothing
            // here by which a field could be recognised. One record moves the pointer by 100
            // bytes.
            CopyField(in, r.m_Id); CopyField(in, r.m_Speed); CopyField(in, r.m_Mass); CopyField(in, r.m_Position);
            CopyField(in, r.m_Rotation); CopyField(in, r.m_Scale); CopyField(in, r.m_Tint); CopyField(in, r.m_Layer);
            CopyField(in, r.m_Order); CopyField(in, r.m_Drag); CopyField(in, r.m_AngularDrag); CopyField(in, r.m_Stamp);
            CopyField(in, r.m_Enabled); CopyField(in, r.m_Visible); CopyField(in, r.m_Flags); CopyField(in, r.m_Offset);
            CopyField(in, r.m_Radius); CopyField(in, r.m_Priority);
        }
        benchmark::DoNotOptimize(&destination);
        // Each pass writes the same values to the same place; the barrier makes the compiler treat
        // the stores as seen, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void LinearReadManyFieldsMemcpy(benchmark::State& state) { CopyBytesPeer(state, ManyFieldStreamBytes()); }
} // namespace

BENCHMARK(LinearReadPlainArraysOrlen)->Name("LinearReadPlainArrays/Orlen");
BENCHMARK(LinearReadPlainArraysMemcpy)->Name("LinearReadPlainArrays/Floor:memcpy");
BENCHMARK(LinearReadManyFieldsOrlen)->Name("LinearReadManyFields/Orlen");
BENCHMARK(LinearReadManyFieldsHandWritten)->Name("LinearReadManyFields/Peer:memcpy-per-field");
// The same function is registered a second time under another name, so that one reader is compared
// with both the field-by-field copy and the bulk memcpy.
BENCHMARK(LinearReadManyFieldsOrlen)->Name("LinearReadManyFieldsBulk/Orlen");
BENCHMARK(LinearReadManyFieldsMemcpy)->Name("LinearReadManyFieldsBulk/Floor:memcpy");

ORLEN_BENCHMARK_MAIN()
