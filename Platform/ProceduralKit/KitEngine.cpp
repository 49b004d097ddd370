// Render handles: the inputs and outputs of linked data, the values pushed for a pass, and the
// rendering of the pushed outputs through the graph evaluator.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include "Platform/ProceduralKit/KitGraphEvaluation.h"
#include "Platform/ProceduralKit/KitLinkedData.h"
#include "Platform/ProceduralKit/KitOutputEncoding.h"
#include "Platform/ProceduralKit/SubstanceKit.h"

namespace
{
// One graph of one push, with its current input values.
struct GraphInstance
{
    // Points into the handle's linked data, so the parsed pushes must not be changed or moved once
    // Build has run.
    const KitGraph* graph = nullptr;
    std::vector<KitInputValue> values;
    std::vector<uint32_t> linkedUIDs; // per graph input
};

// Holds indices rather than pointers, because the instances vector may reallocate while Build is
// still filling it.
struct InputSlot
{
    size_t instance;
    size_t input;
};

struct OutputSource
{
    size_t instance;
    uint32_t node;
};
} // namespace

// State behind one handle. Initialisation parses the linked data and Build flattens its graphs
// into instances and lookup tables. After that, pushes only change input values and the queue and
// hint lists, and rendering drains the queue.
struct KitEngineHandle
{
    KitEngineContext context{};
    KitLinkedData linked;
    std::vector<GraphInstance> instances;
    std::vector<InputSlot> inputs; // the handle's inputs, in description order
    // Graph outputs by linked UID. They are the channel sources of the linked outputs and cannot
    // be queued themselves.
    std::map<uint32_t, OutputSource> baseOutputs;
    std::map<uint32_t, size_t> outputs; // linked output by UID
    std::vector<uint32_t> queued;
    std::vector<uint32_t> hintedInputs;
    std::vector<uint32_t> hintedOutputs;
    SubstanceHardResources resources{};

    bool Build();
    uint32_t RenderOutput(uint32_t uid, std::vector<std::unique_ptr<KitGraphEvaluator>>& evaluators);
};

bool IsKitInputType(uint32_t type) { return type <= kKitInputImage || (type >= kKitInputInteger2 && type <= kKitInputInteger4); }

bool IsKitIntegerInputType(uint32_t type) { return type == kKitInputInteger || (type >= kKitInputInteger2 && type <= kKitInputInteger4); }

// The budget occupies eight bytes at offset 72 of the raw block; memcpy reads them without relying
// on alignment or type aliasing.
uint64_t SubstanceHardResources::GetMemoryBudget() const
{
    uint64_t budget;
    std::memcpy(&budget, bytes + 72, sizeof(budget));
    return budget;
}

void SubstanceHardResources::SetMemoryBudget(uint64_t budget) { std::memcpy(bytes + 72, &budget, sizeof(budget)); }

// Creates one instance per graph of each push, so a package linked twice gets separate input
// values. Returns false when a linked output names a source that no graph provides; the handle
// must then be discarded, as its tables are only partly filled.
bool KitEngineHandle::Build()
{
    for (const KitLinkedPush& push : linked.pushes)
    {
        for (const KitGraph& graph : push.package.graphs)
        {
            // Taken before the instance is appended, so it is the position the instance will have.
            const size_t index = instances.size();
            GraphInstance instance;
            instance.graph = &graph;
            for (size_t i = 0; i < graph.inputs.size(); ++i)
            {
                KitInputValue value;
                value.SetDefault(graph.inputs[i]);
                const uint32_t uid = KitLinkedUID(push, graph.inputs[i].uid);
                const auto frozen = std::find_if(linked.frozen.begin(), linked.frozen.end(),
                                                 [uid](const KitFrozenInput& f) { return f.uid == uid; });
                if (frozen != linked.frozen.end())
                {
                    // A frozen value is written in both forms, so the input's type does not matter
                    // here: 3 becomes integer 3 and float 3.0. The input gets no slot in the
                    // handle's list, so callers cannot push over it.
                    for (int c = 0; c < 4; ++c)
                    {
                        value.integers[c] = frozen->value[c];
                        value.floats[c] = static_cast<float>(frozen->value[c]);
                    }
                }
                else
                {
                    inputs.push_back(InputSlot{index, i});
                }
                instance.values.push_back(std::move(value));
                instance.linkedUIDs.push_back(uid);
            }
            for (const KitGraphOutput& output : graph.outputs)
                baseOutputs[KitLinkedUID(push, output.uid)] = OutputSource{index, output.node};
            instances.push_back(std::move(instance));
        }
    }
    for (size_t o = 0; o < linked.outputs.size(); ++o)
    {
        for (const KitChannelEntry& entry : linked.outputs[o].description.channels)
        {
            // RenderOutput looks these sources up with at(), which would throw on a missing UID;
            // checking here keeps that from happening.
            if (baseOutputs.count(static_cast<uint32_t>(entry.sourceUID)) == 0)
                return false;
        }
        outputs[linked.outputs[o].uid] = o;
    }
    return true;
}

// Builds one image from four channel sources, encodes its mip chain into a buffer from the
// context's allocator and delivers it. The UID must be a known linked output, which
// KitEnginePushOutputs checks before queueing.
uint32_t KitEngineHandle::RenderOutput(uint32_t uid, std::vector<std::unique_ptr<KitGraphEvaluator>>& evaluators)
{
    const KitLinkedOutput& output = linked.outputs[outputs.at(uid)];
    const KitImagePlane* sources[4];
    for (int c = 0; c < 4; ++c)
    {
        const OutputSource& source = baseOutputs.at(static_cast<uint32_t>(output.description.channels[c].sourceUID));
        // Evaluators are created on first use and shared by the outputs of one render call, so
        // channels and outputs drawn from the same graph instance use the same evaluator.
        std::unique_ptr<KitGraphEvaluator>& evaluator = evaluators[source.instance];
        if (evaluator == nullptr)
            evaluator = std::make_unique<KitGraphEvaluator>(*instances[source.instance].graph, instances[source.instance].values);
        // Only the address is kept, so the returned plane must stay valid while the remaining
        // channels are evaluated.
        sources[c] = &evaluator->Evaluate(source.node);
    }
    KitImagePlane plane;
    plane.width = sources[0]->width;
    plane.height = sources[0]->height;
    // The copy below uses one pixel count for all channels, so sources of different sizes are
    // refused.
    for (const KitImagePlane* source : sources)
    {
        if (source->width != plane.width || source->height != plane.height)
            return kKitErrorInvalidData;
    }
    const size_t pixels = static_cast<size_t>(plane.width) * plane.height;
    plane.rgba.resize(pixels * 4);
    for (int c = 0; c < 4; ++c)
    {
        const KitChannelEntry& entry = output.description.channels[c];
        // Both pointers start at their channel and step by four floats. Source channel 2 feeding
        // output channel 0 reads floats 2, 6, 10 and writes 0, 4, 8.
        const float* in = sources[c]->rgba.data() + entry.sourceChannel;
        float* out = plane.rgba.data() + c;
        // Remapping takes 0..1 to low..high: with low 0.25 and high 0.75, a sample of 0.5 becomes
        // 0.25 + 0.5 * 0.5 = 0.5. Without it the sample passes unchanged.
        const float low = output.description.remap != 0 ? entry.low : 0.0f;
        const float range = output.description.remap != 0 ? entry.high - entry.low : 1.0f;
        for (size_t p = 0; p < pixels; ++p)
            out[4 * p] = low + range * in[4 * p];
    }

    const int fullCount = KitFullMipCount(plane.width, plane.height);
    // A count of 0 asks for the full chain, and a larger request than the image allows is cut to
    // it.
    const int mipCount = output.mipCount == 0 ? fullCount : std::min(output.mipCount, fullCount);
    const uint32_t size = KitMipChainSize(plane.width, plane.height, output.format, mipCount);
    uint8_t* pixelsOut = static_cast<uint8_t*>(context.allocate(size, 16, context.user));
    if (pixelsOut == nullptr)
        return kKitErrorOutOfMemory;
    KitOutputImage image{pixelsOut, size, static_cast<uint16_t>(plane.width), static_cast<uint16_t>(plane.height),
                         static_cast<uint8_t>(mipCount), static_cast<uint8_t>(output.format)};
    uint8_t* level = pixelsOut;
    for (int m = 0; m < mipCount; ++m)
    {
        KitEncodeLevel(plane, output.format, level);
        // Advance by the size of the level just written, before the plane is halved. The last
        // level is not halved, since nothing would use the result.
        level += KitLevelSize(plane.width, plane.height, output.format);
        if (m + 1 < mipCount)
            plane = KitHalveImage(plane);
    }
    // With a callback the buffer is left to the receiver and is not released here afterwards;
    // without one it goes straight back to the context's allocator.
    if (context.outputCompleted != nullptr)
        context.outputCompleted(this, uid, image, context.user);
    else
        context.release(pixelsOut, context.user);
    return kKitOK;
}

// Copies the context, then parses and builds. Both allocate and release are required, while
// outputCompleted may be null. Once the arguments are accepted, a failure leaves the caller's
// handle null and frees the partly built one.
uint32_t substanceHandleInit(KitEngineHandle** handle, const KitEngineContext* context, const void* linkedData, uint32_t size,
                             void* /*reserved*/)
{
    if (handle == nullptr || context == nullptr || context->allocate == nullptr || context->release == nullptr || linkedData == nullptr)
        return kKitErrorInvalidArgument;
    *handle = nullptr;
    // Built on the heap and handed over by pointer, so the handle never moves and the instances'
    // pointers into its linked data stay valid.
    auto created = std::make_unique<KitEngineHandle>();
    created->context = *context;
    if (!ParseKitLinkedData(linkedData, size, created->linked) || !created->Build())
        return kKitErrorInvalidData;
    *handle = created.release();
    return kKitOK;
}

uint32_t KitEngineInputDesc(KitEngineHandle* handle, uint32_t index, KitInputDescription* description)
{
    if (handle == nullptr || description == nullptr)
        return kKitErrorInvalidArgument;
    if (index >= handle->inputs.size())
        return kKitErrorOutOfRange;
    const InputSlot& slot = handle->inputs[index];
    const GraphInstance& instance = handle->instances[slot.instance];
    const KitGraphInput& input = instance.graph->inputs[slot.input];
    description->uid = instance.linkedUIDs[slot.input];
    description->type = input.type;
    std::memcpy(description->defaultValue, input.defaultValue, sizeof(description->defaultValue));
    // Borrowed from the linked data; it stays valid until the handle is released.
    description->identifier = input.identifier.c_str();
    return kKitOK;
}

uint32_t KitEnginePushInput(KitEngineHandle* handle, uint32_t flags, uint32_t index, uint32_t type, const void* value, void* /*reserved*/)
{
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    if (index >= handle->inputs.size())
        return kKitErrorOutOfRange;
    const InputSlot& slot = handle->inputs[index];
    GraphInstance& instance = handle->instances[slot.instance];
    // A hint only records the input's linked UID and must come without a value; the current value
    // stays as it is.
    if (flags == kKitPushHint)
    {
        if (value != nullptr)
            return kKitErrorInvalidArgument;
        handle->hintedInputs.push_back(instance.linkedUIDs[slot.input]);
        return kKitOK;
    }
    if (flags != kKitPushValue || value == nullptr)
        return kKitErrorInvalidArgument;
    KitInputValue& target = instance.values[slot.input];
    // The type must match exactly; there is no conversion between integer and float inputs.
    if (type != target.type)
        return kKitErrorTypeMismatch;
    if (type == kKitInputImage)
    {
        const KitImageDescriptor& image = *static_cast<const KitImageDescriptor*>(value);
        if (image.format != 0 || image.width <= 0 || image.height <= 0 || image.rowBytes < image.width * 4 || image.pixels == nullptr)
            return kKitErrorInvalidArgument;
        // Rows are stored without padding. For width 3 and rowBytes 16, each row copies 12 bytes,
        // from source offsets 0, 16, 32 to target offsets 0, 12, 24.
        target.image.resize(static_cast<size_t>(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y)
            std::memcpy(target.image.data() + static_cast<size_t>(y) * image.width * 4,
                        static_cast<const uint8_t*>(image.pixels) + static_cast<size_t>(y) * image.rowBytes, static_cast<size_t>(image.width) * 4);
        target.imageWidth = image.width;
        target.imageHeight = image.height;
    }
    else if (IsKitIntegerInputType(type))
    {
        // Copies the whole array whatever the component count, so even a single integer must be
        // passed in a full-sized array. The float branch below works the same way.
        std::memcpy(target.integers, value, sizeof(target.integers));
    }
    else
    {
        std::memcpy(target.floats, value, sizeof(target.floats));
    }
    return kKitOK;
}

uint32_t KitEnginePushOutputs(KitEngineHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t /*reserved*/)
{
    if (handle == nullptr || (uids == nullptr && count > 0) || (flags != kKitPushOutputs && flags != kKitPushOutputHints))
        return kKitErrorInvalidArgument;
    // All UIDs are checked before any is added, so an unknown one leaves the list untouched.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (handle->outputs.count(uids[i]) == 0)
            return kKitErrorUnknownUID;
    }
    std::vector<uint32_t>& list = flags == kKitPushOutputs ? handle->queued : handle->hintedOutputs;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Repeats are dropped and the first position is kept, so an output is rendered once per
        // queueing, in push order.
        if (std::find(list.begin(), list.end(), uids[i]) == list.end())
            list.push_back(uids[i]);
    }
    return kKitOK;
}

// Renders the queued outputs with the input values current at this moment. The evaluators last for
// this call only, so values pushed later take effect in the next render.
uint32_t KitEngineRender(KitEngineHandle* handle, uint32_t flags)
{
    if (handle == nullptr || flags != 0)
        return kKitErrorInvalidArgument;
    std::vector<std::unique_ptr<KitGraphEvaluator>> evaluators(handle->instances.size());
    std::vector<uint32_t> queued;
    // The queue is emptied before rendering starts. Outputs queued from within outputCompleted
    // therefore wait for the next render, and after an error the outputs not yet reached are
    // dropped and must be pushed again.
    queued.swap(handle->queued);
    for (uint32_t uid : queued)
    {
        const uint32_t result = handle->RenderOutput(uid, evaluators);
        if (result != kKitOK)
            return result;
    }
    return kKitOK;
}

// Clears the queue and the hints but keeps the pushed input values, which carry over into the next
// pass.
uint32_t KitEngineEndPass(KitEngineHandle* handle)
{
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    handle->queued.clear();
    handle->hintedInputs.clear();
    handle->hintedOutputs.clear();
    return kKitOK;
}

// Keeps a copy for KitEngineGetResources to return, so the caller's struct need not outlive the
// call.
uint32_t KitEngineSetResources(KitEngineHandle* handle, uint32_t flags, const SubstanceHardResources* resources, void* /*reserved*/,
                               uint32_t /*reserved2*/)
{
    if (handle == nullptr || resources == nullptr || flags != 0)
        return kKitErrorInvalidArgument;
    handle->resources = *resources;
    return kKitOK;
}

// Ends the life of the identifiers given out by KitEngineInputDesc. Image buffers already
// delivered to outputCompleted are not touched.
uint32_t KitEngineRelease(KitEngineHandle* handle)
{
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    delete handle;
    return kKitOK;
}

uint32_t KitEngineGetResources(KitEngineHandle* handle, SubstanceHardResources* resources)
{
    if (handle == nullptr || resources == nullptr)
        return kKitErrorInvalidArgument;
    *resources = handle->resources;
    return kKitOK;
}

uint32_t KitEngineInputCount(KitEngineHandle* handle) { return handle != nullptr ? static_cast<uint32_t>(handle->inputs.size()) : 0; }

uint32_t KitEngineOutputCount(KitEngineHandle* handle)
{
    return handle != nullptr ? static_cast<uint32_t>(handle->linked.outputs.size()) : 0;
}

// Indices follow the order of the linked data, not the UID order of the lookup map. A null handle
// or an index past the end gives 0, so bound the index with KitEngineOutputCount.
uint32_t KitEngineOutputUID(KitEngineHandle* handle, uint32_t index)
{
    return handle != nullptr && index < handle->linked.outputs.size() ? handle->linked.outputs[index].uid : 0;
}
