// Random clips and blend trees laid out from the input: whatever passes the validator is sampled,
// evaluated for root motion and as a humanoid clip, and weighed as a blend tree. Validated data
// must keep every read inside its arrays, for any time, speed and parameter values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
// Reads the input front to back; past its end every read is 0.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    // Builds the word byte by byte, lowest first, so an input replays the same on a host of either
    // byte order: bytes 01 02 give 0x0201, and reads past the end fill the top with zeros.
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= uint32_t(Byte()) << (8 * i);
        return word;
    }
    float Float()
    {
        // Copying the bits lets any pattern through, so NaN, infinities and denormals also reach
        // the code under test.
        const uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    // A small, mostly sensible float: a byte's worth of values between -4 and 4, sometimes raw.
    float Value() { return Byte() < 240 ? (float(Byte()) - 128.0f) / 32.0f : Float(); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Lays out one clip over local vectors, validates it and then samples it through a single cache.
// The vectors keep ownership of the arrays and must outlive the last call that reads the clip.
void FuzzClip(Input& in, kinetra::memory::Allocator& allocator)
{
    std::vector<uint32_t> stream(in.Byte());
    for (uint32_t& word : stream)
        word = in.Byte() < 128 ? in.Byte() % 8 : in.Word(); // small words make plausible curve indices
    std::vector<float> samples(in.Byte() % 64), constants(in.Byte() % 8);
    for (float& sample : samples)
        sample = in.Value();
    for (float& constant : constants)
        constant = in.Value();
    std::vector<kinetra::ValueDelta> deltas(in.Byte() % 32);

    kinetra::ClipData data;
    // The stream and sample lengths are the true vector sizes, while the curve counts of both and
    // the frame count are drawn freely, so the validator has to reconcile the two.
    data.keyStream.streamLength = static_cast<uint32_t>(stream.size());
    data.keyStream.keyStream.Set(stream.empty() ? nullptr : stream.data());
    data.keyStream.curveCount = in.Byte() % 8;
    // The cast makes the count signed: byte 5 stays 5, but byte 200 becomes -56, so negative frame
    // counts also reach the validator.
    data.sampleTable.frameCount = int8_t(in.Byte());
    data.sampleTable.curveCount = in.Byte() % 8;
    data.sampleTable.sampleRate = in.Value();
    data.sampleTable.beginTime = in.Value();
    data.sampleTable.sampleCount = static_cast<uint32_t>(samples.size());
    data.sampleTable.samples.Set(samples.empty() ? nullptr : samples.data());
    data.constants.curveCount = in.Byte() % 8;
    data.constants.values.Set(constants.empty() ? nullptr : constants.data());

    kinetra::ClipConstant clip;
    clip.clip.Set(&data);
    // Writes up to 23 slots, a later draw replacing an earlier one in the same slot. Values run
    // from -2 to 21, so negative indices and ones past the last curve both occur: byte 0 gives -2,
    // byte 25 gives 1 - 2 = -1.
    for (int i = in.Byte() % 24; i > 0; --i)
        clip.curveIndex[in.Byte() % kinetra::kMuscleCurveCount] = int32_t(in.Byte() % 24) - 2;
    clip.valueDeltaCount = static_cast<uint32_t>(deltas.size());
    clip.valueDeltas.Set(deltas.empty() ? nullptr : deltas.data());
    clip.startTime = in.Value();
    clip.stopTime = in.Value();
    // Widens the usual range of -4 to 3.97 to about -360 to 357; raw floats can land far outside
    // it.
    clip.orientationOffset = in.Value() * 90.0f;
    const uint8_t flags = in.Byte();
    clip.loopTime = flags & 1;
    clip.loopBlend = flags & 2;
    clip.lockRotation = flags & 4;
    clip.lockHeight = flags & 8;
    clip.lockPlanar = flags & 16;
    clip.heightFromFeet = flags & 32;
    clip.mirror = flags & 64;
    clip.relativeRotation = flags & 128;
    // A non-null result is a refusal. The return comes before anything is taken from the
    // allocator, so there is nothing to release.
    if (kinetra::ValidateClipConstant(clip) != nullptr)
        return;

    // The second argument runs from 0 to 31 whatever the clip holds, so zero is tried as well.
    kinetra::ClipCache* cache = kinetra::CreateClipCache(data, in.Byte() % 32, allocator);
    kinetra::ClipValueBuffer* buffer = kinetra::CreateClipValueBufferForClip(data, allocator);
    const uint32_t curves = data.CurveCount();
    // All four steps share the cache and the buffer while their times are drawn afresh, so a step
    // may jump backwards and meet state left by an earlier one.
    for (int step = 0; step < 4; ++step)
    {
        kinetra::ClipInput input;
        input.previousTime = in.Value();
        input.time = in.Value();
        input.speed = in.Value();
        input.targetTime = in.Byte() < 128 ? 1.0f : in.Value();
        input.targetIndex = in.Byte() % 6;
        input.mirror = in.Byte() & 1;
        input.cycleOffset = in.Value();
        // Fills buffer->values, which EvaluateHumanoidClip reads at the end of the step, so it has
        // to run first.
        kinetra::SampleClipData(data, input.time, *cache, *buffer);
        // A clip without curves has no index to draw, and the modulo would divide by zero.
        if (curves > 0)
            kinetra::SampleClipCurve(data, in.Value(), *cache, in.Byte() % curves);
        // One motion record passes through the three calls below in turn and starts fresh with
        // each step.
        kinetra::MotionOutput motion;
        kinetra::EvaluateGenericRootMotion(clip, input, motion, *cache);
        kinetra::HumanMusclePose pose;
        kinetra::SampleHumanoidPreviousX(clip, input, motion, *cache);
        kinetra::EvaluateHumanoidClip(clip, input, buffer->values, motion, pose, *cache);
    }
    kinetra::DestroyClipValueBuffer(buffer, allocator);
    kinetra::DestroyClipCache(cache, allocator);
}

// Builds up to seven nodes and evaluates the tree if the validator accepts it. The node vectors
// get their full size up front, because pointers to their elements are stored and a later resize
// would leave those dangling.
void FuzzBlendTree(Input& in, kinetra::memory::Allocator& allocator)
{
    constexpr uint32_t kClips = 4;
    const uint32_t nodeCount = in.Byte() % 8;
    std::vector<kinetra::BlendNode> nodes(nodeCount);
    std::vector<kinetra::OffsetPtr<kinetra::BlendNode>> pointers(nodeCount);
    // Every array of every node, sized by the input (short ones are the validator's to refuse);
    // each gets storage of its own that stays where it is.
    std::deque<std::vector<uint32_t>> indexStore;
    std::deque<std::vector<float>> floatStore;
    std::vector<kinetra::Blend1DData> blend1D(nodeCount);
    std::vector<kinetra::Blend2DData> blend2D(nodeCount);
    std::vector<kinetra::BlendDirectData> direct(nodeCount);
    std::vector<std::vector<kinetra::BlendNeighbours>> neighbours(nodeCount);
    // Draws below bound in 250 of 256 cases and any 32-bit word otherwise. bound must not be 0, so
    // callers pass a count plus one or a constant.
    auto words = [&](uint32_t count, uint32_t bound) {
        std::vector<uint32_t>& v = indexStore.emplace_back(count);
        for (uint32_t& w : v)
            w = in.Byte() < 250 ? in.Byte() % bound : in.Word();
        return v.empty() ? nullptr : v.data();
    };
    auto values = [&](uint32_t count) {
        std::vector<float>& v = floatStore.emplace_back(count);
        for (float& f : v)
            f = in.Value();
        return v.empty() ? nullptr : v.data();
    };
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        kinetra::BlendNode& node = nodes[i];
        pointers[i].Set(&node);
        node.kind = in.Byte() % 6;
        // IDs run from 100 to 104 while the table made below holds 100 to 103, so a node can ask
        // for a parameter that does not exist.
        node.firstParameterID = 100 + in.Byte() % 5;
        node.secondParameterID = 100 + in.Byte() % 5;
        // A drawn index of 4 is one past the last clip, for the validator to meet.
        node.clipIndex = in.Byte() < 100 ? in.Byte() % (kClips + 1) : kinetra::BlendNode::kNoClip;
        node.durationFactor = in.Value();
        const uint32_t n = in.Byte() % 5;
        node.childCount = n;
        // The bound admits nodeCount itself, one past the last node, and does not depend on i, so
        // a node can also name itself or an ancestor as its child.
        node.children.Set(words(n, nodeCount + 1));
        const uint32_t spare = n + in.Byte() % 3; // one short, exact or one more
        // Keeps zero from wrapping round: n = 3 gives 2, 3 or 4 entries, n = 0 gives 0, 0 or 1.
        const uint32_t have = spare > 0 ? spare - 1 : 0;
        blend1D[i].thresholdCount = have;
        blend1D[i].thresholds.Set(values(have));
        node.blend1D.Set(in.Byte() < 240 ? &blend1D[i] : nullptr);
        kinetra::Blend2DData& d = blend2D[i];
        d.childCount = n;
        d.positionCount = d.magnitudeCount = d.neighbourListCount = have;
        d.positions.Set(values(2 * have));
        d.magnitudes.Set(values(have));
        d.pairVectorCount = d.pairScaleCount = have * have;
        // Three floats for each ordered pair of entries: have = 5, the largest case, makes 25
        // pairs and 75 floats.
        d.pairVectors.Set(values(3 * have * have));
        // The scales share the pair vectors' storage; they need have * have floats, a third of
        // what is there.
        d.pairScales.Set(d.pairVectors.Get());
        neighbours[i].resize(have);
        for (uint32_t k = 0; k < have; ++k)
        {
            // A list holds up to three child numbers, and n, one past the last child, can be among
            // them.
            neighbours[i][k].count = in.Byte() % 4;
            neighbours[i][k].children.Set(words(neighbours[i][k].count, n + 1));
        }
        d.neighbours.Set(neighbours[i].empty() ? nullptr : neighbours[i].data());
        node.blend2D.Set(&d);
        direct[i].count = have;
        direct[i].parameterIDs.Set(words(have, 6));
        direct[i].normalize = in.Byte() & 1;
        node.blendDirect.Set(&direct[i]);
    }
    kinetra::BlendTreeData tree;
    tree.nodeCount = nodeCount;
    tree.nodes.Set(pointers.empty() ? nullptr : pointers.data());
    if (kinetra::ValidateBlendTree(tree, kClips) != nullptr)
        return;

    kinetra::ValueTable* table = kinetra::CreateValueTable(kinetra::kFloatType, 4, allocator);
    for (uint32_t i = 0; i < 4; ++i)
        table->entries[i].id = 100 + i;
    kinetra::ValueArray* parameters = kinetra::CreateValueArray(*table, allocator);
    for (uint32_t i = 0; i < 4; ++i)
        parameters->m_FloatValues[i] = in.Value();
    kinetra::BlendTreeInput input{table, parameters};
    kinetra::BlendTreeOutput* output = kinetra::CreateBlendTreeOutput(nodeCount, allocator);
    kinetra::BlendTreeWorkspace* workspace = kinetra::CreateBlendTreeWorkspace(nodeCount, allocator);
    kinetra::ClipConstant clips[kClips];
    kinetra::AnimationSetClip clipList[kClips];
    // Entry 1 has no clip constant, so evaluation can also meet a listed clip that is missing.
    for (uint32_t c = 0; c < kClips; ++c)
        clipList[c].m_ClipConstant = c == 1 ? nullptr : &clips[c];
    kinetra::EvaluateBlendTree(tree, input, *output, *workspace, clipList);
    // Released in the reverse order of creation, the parameters before the table they were made
    // from.
    kinetra::DestroyBlendTreeWorkspace(workspace, allocator);
    kinetra::DestroyBlendTreeOutput(output, allocator);
    kinetra::DestroyValueArray(parameters, allocator);
    kinetra::DestroyValueTable(table, allocator);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);
    Input in(data, size);
    // The lowest bit of the first byte picks the target and the rest of the input feeds it. An
    // empty input reads as 0 and so builds a blend tree with no nodes.
    if (in.Byte() & 1)
        FuzzClip(in, allocator);
    else
        FuzzBlendTree(in, allocator);
    return 0;
}
