#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include "Platform/ProceduralKit/KitGraphEvaluation.h"
#include "Platform/ProceduralKit/KitLinkedData.h"
#include "Platform/ProceduralKit/KitOutputEncoding.h"
#include "Platform/ProceduralKit/KitPackage.h"
#include "Platform/ProceduralKit/SubstanceKit.h"

namespace
{
constexpr uint32_t kSizeUID = 10, kSeedUID = 11, kMixUID = 12, kImageUID = 13, kTintUID = 14;
constexpr uint32_t kBlendOutputUID = 100, kGradientOutputUID = 101, kImageOutputUID = 102;

// One graph: a gradient from black to white blended over a tint by "mix", plus an image input
// shown as is. Output size 2^2 × 2^1 unless pushed otherwise.
KitGraph ExampleGraph(const char* name)
{
    KitGraph graph;
    graph.prototypeName = name;
    graph.inputs = {{kSizeUID, kKitInputInteger2, "$outputsize", {2, 1, 0, 0}},
                    {kSeedUID, kKitInputInteger, "$randomseed", {0, 0, 0, 0}},
                    {kMixUID, kKitInputFloat1, "mix", {0.5f, 0, 0, 0}},
                    {kImageUID, kKitInputImage, "picture", {0, 0, 0, 0}},
                    {kTintUID, kKitInputFloat4, "tint", {1.0f, 0.0f, 0.0f, 1.0f}}};
    KitNode gradient;
    gradient.operation = kKitNodeGradient;
    const float gradientParams[8] = {0, 0, 0, 1, 1, 1, 1, 1};
    std::memcpy(gradient.params, gradientParams, sizeof(gradientParams));
    KitNode tint;
    tint.operation = kKitNodeUniform;
    tint.bindings = {{0, kTintUID, 0}, {1, kTintUID, 1}, {2, kTintUID, 2}, {3, kTintUID, 3}};
    KitNode blend;
    blend.operation = kKitNodeBlend;
    blend.sourceA = 1;
    blend.sourceB = 0;
    blend.bindings = {{0, kMixUID, 0}};
    KitNode image;
    image.operation = kKitNodeImage;
    image.imageInputUID = kImageUID;
    graph.nodes = {gradient, tint, blend, image};
    graph.outputs = {{kBlendOutputUID, 2, "blend"}, {kGradientOutputUID, 0, "gradient"}, {kImageOutputUID, 3, "picture"}};
    return graph;
}

std::vector<uint8_t> ExamplePackage()
{
    KitPackage package;
    package.graphs.push_back(ExampleGraph("Example"));
    return SerializeKitPackage(package);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f + 0.5f); }

struct Delivered
{
    std::vector<uint8_t> pixels;
    KitOutputImage image;
};

// The engine side of a render handle: allocations counted, deliveries kept by UID.
struct Receiver
{
    std::map<uint32_t, Delivered> outputs;
    int live = 0;
    bool failAllocations = false;

    static void* Allocate(size_t size, size_t, void* user)
    {
        Receiver& self = *static_cast<Receiver*>(user);
        if (self.failAllocations)
            return nullptr;
        ++self.live;
        return std::malloc(size);
    }
    static void Release(void* block, void* user)
    {
        --static_cast<Receiver*>(user)->live;
        std::free(block);
    }
    static void Completed(KitEngineHandle*, uint32_t uid, const KitOutputImage& image, void* user)
    {
        Receiver& self = *static_cast<Receiver*>(user);
        const uint8_t* bytes = static_cast<const uint8_t*>(image.pixels);
        self.outputs[uid] = Delivered{std::vector<uint8_t>(bytes, bytes + image.byteSize), image};
        Release(image.pixels, user);
    }
    KitEngineContext Context() { return KitEngineContext{&Allocate, &Release, &Completed, this}; }
};

std::vector<std::pair<uint32_t, uint32_t>> g_Renames[2];
void RecordRename(uint32_t kind, uint32_t oldUID, uint32_t newUID) { g_Renames[kind].emplace_back(oldUID, newUID); }

// A linker context and handle for one test.
struct Linker
{
    KitLinkerContext* context = nullptr;
    KitLinkerHandle* handle = nullptr;
    Linker()
    {
        g_Renames[0].clear();
        g_Renames[1].clear();
        EXPECT_EQ(kKitOK, KitLinkerOpen(&context, kKitLinkerVersion, kKitLinkerTarget));
        EXPECT_EQ(kKitOK, KitLinkerSetCallback(context, kKitLinkerCallbackUIDCollision, &RecordRename));
        EXPECT_EQ(kKitOK, KitLinkerHandleOpen(&handle, context));
    }
    ~Linker()
    {
        KitLinkerHandleClose(handle);
        KitLinkerClose(context);
    }
    std::vector<uint8_t> Link()
    {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(kKitOK, substanceLinkerHandleLink(handle, &data, &size));
        return std::vector<uint8_t>(data, data + size);
    }
};

std::vector<uint8_t> LinkExample(std::initializer_list<uint32_t> selected)
{
    Linker linker;
    const std::vector<uint8_t> package = ExamplePackage();
    EXPECT_EQ(kKitOK, substanceLinkerHandlePushAssemblyMemory(linker.handle, package.data(), uint32_t(package.size())));
    for (uint32_t uid : selected)
        EXPECT_EQ(kKitOK, substanceLinkerHandleSelectOutputs(linker.handle, kKitSelectOne, uid));
    return linker.Link();
}

uint32_t FindInput(KitEngineHandle* handle, const char* identifier)
{
    KitInputDescription description;
    for (uint32_t i = 0; KitEngineInputDesc(handle, i, &description) == kKitOK; ++i)
    {
        if (std::strcmp(description.identifier, identifier) == 0)
            return i;
    }
    ADD_FAILURE() << identifier;
    return 0;
}
} // namespace

TEST(KitPackage, RoundTripsAndRefusesEveryDamagedForm)
{
    const std::vector<uint8_t> bytes = ExamplePackage();
    KitPackage parsed;
    ASSERT_TRUE(ParseKitPackage(bytes.data(), bytes.size(), parsed));
    ASSERT_EQ(1u, parsed.graphs.size());
    EXPECT_EQ(bytes, SerializeKitPackage(parsed));

    struct Damage
    {
        const char* what;
        void (*apply)(KitGraph&);
    };
    const Damage damages[] = {
        {"a node reading a later node", [](KitGraph& g) { g.nodes[2].sourceA = 3; }},
        {"a node reading itself", [](KitGraph& g) { g.nodes[2].sourceB = 2; }},
        {"a blend without its second source", [](KitGraph& g) { g.nodes[2].sourceB = kKitNoNode; }},
        {"an unknown operation", [](KitGraph& g) { g.nodes[0].operation = kKitNodeOperationCount; }},
        {"an input type that does not exist", [](KitGraph& g) { g.inputs[2].type = 6; }},
        {"a binding past the parameters", [](KitGraph& g) { g.nodes[1].bindings[0].parameter = 8; }},
        {"a binding to an image", [](KitGraph& g) { g.nodes[1].bindings[0].inputUID = kImageUID; }},
        {"an image node on a numeric input", [](KitGraph& g) { g.nodes[3].imageInputUID = kMixUID; }},
        {"an output past the nodes", [](KitGraph& g) { g.outputs[0].node = 4; }},
        {"a repeated UID", [](KitGraph& g) { g.outputs[1].uid = kMixUID; }},
        {"UID 0", [](KitGraph& g) { g.inputs[0].uid = 0; }},
    };
    for (const Damage& damage : damages)
    {
        KitPackage package;
        package.graphs.push_back(ExampleGraph("Example"));
        damage.apply(package.graphs[0]);
        const std::vector<uint8_t> damaged = SerializeKitPackage(package);
        EXPECT_FALSE(ParseKitPackage(damaged.data(), damaged.size(), parsed)) << damage.what;
        EXPECT_TRUE(parsed.graphs.empty()) << damage.what;
    }
    for (size_t cut : {size_t(0), size_t(3), size_t(8), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(ParseKitPackage(bytes.data(), cut, parsed)) << "cut at " << cut;
    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    EXPECT_FALSE(ParseKitPackage(trailing.data(), trailing.size(), parsed));
    std::vector<uint8_t> huge = bytes;
    huge[8] = 0xFF; // a graph count the bytes cannot hold
    EXPECT_FALSE(ParseKitPackage(huge.data(), huge.size(), parsed));
}

TEST(KitRender, OutputsMatchTheNodesComputedOnTheirOwn)
{
    const std::vector<uint8_t> linked = LinkExample({kBlendOutputUID, kGradientOutputUID, kImageOutputUID});
    Receiver receiver;
    const KitEngineContext context = receiver.Context();
    KitEngineHandle* handle = nullptr;
    ASSERT_EQ(kKitOK, substanceHandleInit(&handle, &context, linked.data(), uint32_t(linked.size()), nullptr));
    ASSERT_EQ(5u, KitEngineInputCount(handle));
    KitInputDescription description;
    ASSERT_EQ(kKitOK, KitEngineInputDesc(handle, 2, &description));
    EXPECT_EQ(kMixUID, description.uid);
    EXPECT_EQ(uint32_t(kKitInputFloat1), description.type);
    EXPECT_STREQ("mix", description.identifier);
    EXPECT_EQ(uint32_t(kKitErrorOutOfRange), KitEngineInputDesc(handle, 5, &description));

    const float mix[4] = {0.25f, 0, 0, 0};
    ASSERT_EQ(kKitOK, KitEnginePushInput(handle, kKitPushValue, FindInput(handle, "mix"), kKitInputFloat1, mix, nullptr));
    const uint8_t picture[2 * 2 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    const KitImageDescriptor image{2, 2, 8, 0, picture};
    ASSERT_EQ(kKitOK, KitEnginePushInput(handle, kKitPushValue, FindInput(handle, "picture"), kKitInputImage, &image, nullptr));
    const uint32_t outputs[] = {kBlendOutputUID, kGradientOutputUID, kImageOutputUID};
    ASSERT_EQ(kKitOK, KitEnginePushOutputs(handle, kKitPushOutputs, outputs, 3, 0));
    ASSERT_EQ(kKitOK, KitEngineRender(handle, 0));
    EXPECT_EQ(kKitOK, KitEngineEndPass(handle));
    ASSERT_EQ(3u, receiver.outputs.size());

    // 4 × 2 pixels; the gradient runs across at pixel centres.
    for (const auto& [uid, delivered] : receiver.outputs)
    {
        EXPECT_EQ(4, delivered.image.width);
        EXPECT_EQ(2, delivered.image.height);
        EXPECT_EQ(1, delivered.image.mipCount);
        ASSERT_EQ(32u, delivered.pixels.size());
    }
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const float t = (x + 0.5f) / 4.0f;
            const uint8_t* gradient = &receiver.outputs[kGradientOutputUID].pixels[(y * 4 + x) * 4];
            EXPECT_EQ(Byte(t), gradient[0]);
            EXPECT_EQ(255, gradient[3]);
            const uint8_t* blend = &receiver.outputs[kBlendOutputUID].pixels[(y * 4 + x) * 4];
            EXPECT_EQ(Byte(1.0f + (t - 1.0f) * 0.25f), blend[0]) << x;
            EXPECT_EQ(Byte(t * 0.25f), blend[1]) << x;
            const uint8_t* shown = &receiver.outputs[kImageOutputUID].pixels[(y * 4 + x) * 4];
            EXPECT_EQ(0, std::memcmp(shown, picture + (y * 2 + x / 2) * 4, 4)) << x << "," << y;
        }
    }
    EXPECT_EQ(0, receiver.live) << "every output block went back";
    EXPECT_EQ(kKitOK, KitEngineRelease(handle));
}

TEST(KitRender, NoiseIsSeededAndBounded)
{
    KitPackage package;
    KitGraph graph;
    graph.prototypeName = "Noise";
    graph.inputs = {{1, kKitInputInteger2, "$outputsize", {4, 4, 0, 0}}, {2, kKitInputInteger, "$randomseed", {7, 0, 0, 0}}};
    KitNode noise;
    noise.operation = kKitNodeNoise;
    noise.params[0] = 4;
    noise.params[1] = 2;
    noise.params[2] = 0.5f;
    graph.nodes = {noise};
    graph.outputs = {{3, 0, "noise"}};
    package.graphs.push_back(graph);

    std::vector<KitInputValue> values(2);
    values[0].SetDefault(graph.inputs[0]);
    values[1].SetDefault(graph.inputs[1]);
    KitGraphEvaluator evaluator(graph, values);
    const KitImagePlane& plane = evaluator.Evaluate(0);
    ASSERT_EQ(16, plane.width);
    float low = 1, high = 0;
    for (size_t p = 0; p < plane.rgba.size(); p += 4)
    {
        low = std::fmin(low, plane.rgba[p]);
        high = std::fmax(high, plane.rgba[p]);
        EXPECT_EQ(plane.rgba[p], plane.rgba[p + 1]);
        EXPECT_EQ(1.0f, plane.rgba[p + 3]);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, high) << "not flat";

    values[1].integers[0] = 8;
    KitGraphEvaluator reseeded(graph, values);
    EXPECT_NE(plane.rgba, reseeded.Evaluate(0).rgba) << "the seed changes the noise";
    KitGraphEvaluator again(graph, values);
    EXPECT_EQ(reseeded.Evaluate(0).rgba, again.Evaluate(0).rgba) << "and the same seed repeats it";
}

TEST(KitLinker, RepeatedPushesRenameTheirUIDsThroughTheCallback)
{
    Linker linker;
    const std::vector<uint8_t> package = ExamplePackage();
    ASSERT_EQ(kKitOK, substanceLinkerHandlePushAssemblyMemory(linker.handle, package.data(), uint32_t(package.size())));
    EXPECT_TRUE(g_Renames[0].empty() && g_Renames[1].empty()) << "the first push keeps its UIDs";
    ASSERT_EQ(kKitOK, substanceLinkerHandlePushAssemblyMemory(linker.handle, package.data(), uint32_t(package.size())));
    ASSERT_EQ(3u, g_Renames[kKitRenamedOutput].size());
    ASSERT_EQ(5u, g_Renames[kKitRenamedInput].size());
    EXPECT_EQ(kBlendOutputUID, g_Renames[kKitRenamedOutput][0].first);
    EXPECT_EQ(kSizeUID, g_Renames[kKitRenamedInput][0].first);
    const uint32_t secondBlend = g_Renames[kKitRenamedOutput][0].second;
    EXPECT_NE(kBlendOutputUID, secondBlend);

    ASSERT_EQ(kKitOK, substanceLinkerHandleSelectOutputs(linker.handle, kKitSelectOne, kBlendOutputUID));
    ASSERT_EQ(kKitOK, substanceLinkerHandleSelectOutputs(linker.handle, kKitSelectOne, secondBlend));
    // Freezing the second instance's size takes it out of the inputs.
    const int32_t size[4] = {1, 1, 0, 0};
    ASSERT_EQ(kKitOK, KitLinkerFixInput(linker.handle, g_Renames[kKitRenamedInput][0].second, size));
    const std::vector<uint8_t> linked = linker.Link();

    Receiver receiver;
    const KitEngineContext context = receiver.Context();
    KitEngineHandle* handle = nullptr;
    ASSERT_EQ(kKitOK, substanceHandleInit(&handle, &context, linked.data(), uint32_t(linked.size()), nullptr));
    EXPECT_EQ(9u, KitEngineInputCount(handle));
    EXPECT_EQ(2u, KitEngineOutputCount(handle));
    KitInputDescription description;
    ASSERT_EQ(kKitOK, KitEngineInputDesc(handle, 5, &description));
    EXPECT_EQ(g_Renames[kKitRenamedInput][1].second, description.uid) << "the second seed, renamed";

    const uint32_t both[] = {kBlendOutputUID, secondBlend};
    ASSERT_EQ(kKitOK, KitEnginePushOutputs(handle, kKitPushOutputs, both, 2, 0));
    ASSERT_EQ(kKitOK, KitEngineRender(handle, 0));
    EXPECT_EQ(4, receiver.outputs[kBlendOutputUID].image.width);
    EXPECT_EQ(2, receiver.outputs[secondBlend].image.width) << "the frozen size";
    KitEngineRelease(handle);
}

TEST(KitLinker, VariantsRemapChannelsInTheirFormatAndMipCount)
{
    Linker linker;
    const std::vector<uint8_t> package = ExamplePackage();
    ASSERT_EQ(kKitOK, substanceLinkerHandlePushAssemblyMemory(linker.handle, package.data(), uint32_t(package.size())));
    // Red from the gradient inverted, green the gradient, blue 0.25 from nothing, alpha the blend's green.
    KitChannelDescription description{};
    description.channels[0] = {int32_t(kGradientOutputUID), 0, 1.0f, 0.0f};
    description.channels[1] = {int32_t(kGradientOutputUID), 1, 0.0f, 1.0f};
    description.channels[2] = {int32_t(kGradientOutputUID), 3, 0.25f, 0.25f};
    description.channels[3] = {int32_t(kBlendOutputUID), 1, 0.0f, 1.0f};
    description.remap = 1;
    uint32_t variant = 0, compressed = 0;
    ASSERT_EQ(kKitOK, KitLinkerAddOutputVariant(linker.handle, &variant, kKitFormatRGBA8, 0, kKitChannelDescriptionLayout, &description));
    KitChannelDescription opaque = KitIdentityDescription(kGradientOutputUID);
    ASSERT_EQ(kKitOK, KitLinkerAddOutputVariant(linker.handle, &compressed, kKitFormatPVRTC4, 2, kKitChannelDescriptionLayout, &opaque));
    EXPECT_NE(variant, compressed);
    EXPECT_EQ(uint32_t(kKitErrorUnsupportedFormat),
              KitLinkerAddOutputVariant(linker.handle, &variant, 11, 0, kKitChannelDescriptionLayout, &description));
    KitChannelDescription unknown = description;
    unknown.channels[2].sourceUID = 999;
    uint32_t ignored = 0;
    EXPECT_EQ(uint32_t(kKitErrorUnknownUID), KitLinkerAddOutputVariant(linker.handle, &ignored, 0, 0, kKitChannelDescriptionLayout, &unknown));
    // Selecting the source brings its variants along.
    ASSERT_EQ(kKitOK, substanceLinkerHandleSelectOutputs(linker.handle, kKitSelectOne, kGradientOutputUID));
    const std::vector<uint8_t> linked = linker.Link();

    Receiver receiver;
    const KitEngineContext context = receiver.Context();
    KitEngineHandle* handle = nullptr;
    ASSERT_EQ(kKitOK, substanceHandleInit(&handle, &context, linked.data(), uint32_t(linked.size()), nullptr));
    EXPECT_EQ(3u, KitEngineOutputCount(handle));
    const uint32_t both[] = {variant, compressed};
    ASSERT_EQ(kKitOK, KitEnginePushOutputs(handle, kKitPushOutputs, both, 2, 0));
    ASSERT_EQ(kKitOK, KitEngineRender(handle, 0));

    const Delivered& full = receiver.outputs[variant];
    EXPECT_EQ(3, full.image.mipCount) << "0 asks for the whole chain of 4 × 2";
    EXPECT_EQ(KitMipChainSize(4, 2, kKitFormatRGBA8, 3), full.image.byteSize);
    EXPECT_EQ(32u + 8u + 4u, full.image.byteSize);
    const float t0 = 0.125f;
    EXPECT_EQ(Byte(1.0f - t0), full.pixels[0]);
    EXPECT_EQ(Byte(t0), full.pixels[1]);
    EXPECT_EQ(Byte(0.25f), full.pixels[2]);
    EXPECT_EQ(Byte(t0 * 0.5f), full.pixels[3]) << "the blend's green at mix 0.5";
    // The last level is the mean of the whole image.
    const float meanT = 0.5f;
    EXPECT_NEAR(Byte(1.0f - meanT), full.pixels[40], 1);

    const Delivered& pvrtc = receiver.outputs[compressed];
    EXPECT_EQ(2, pvrtc.image.mipCount);
    EXPECT_EQ(uint32_t(kKitFormatPVRTC4), pvrtc.image.format);
    EXPECT_EQ(2u * 2u * 8u * 2u, pvrtc.image.byteSize) << "two blocks each way at least, per level";
    for (size_t block = 0; block < pvrtc.pixels.size(); block += 8)
    {
        EXPECT_EQ(0u, uint32_t(pvrtc.pixels[block]) | pvrtc.pixels[block + 1] | pvrtc.pixels[block + 2] | pvrtc.pixels[block + 3]);
        EXPECT_TRUE(pvrtc.pixels[block + 5] & 0x80) << "opaque blocks";
    }
    KitEngineRelease(handle);
}

TEST(KitEngine, RefusesWhatItCannotDo)
{
    Linker empty;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(uint32_t(kKitErrorState), substanceLinkerHandleLink(empty.handle, &data, &size)) << "nothing pushed";
    const std::vector<uint8_t> package = ExamplePackage();
    ASSERT_EQ(kKitOK, substanceLinkerHandlePushAssemblyMemory(empty.handle, package.data(), uint32_t(package.size())));
    ASSERT_EQ(kKitOK, substanceLinkerHandleLink(empty.handle, &data, &size)) << "nothing selected: everything";
    KitLinkedData everything;
    ASSERT_TRUE(ParseKitLinkedData(data, size, everything));
    EXPECT_EQ(3u, everything.outputs.size());
    EXPECT_EQ(uint32_t(kKitErrorUnknownUID), substanceLinkerHandleSelectOutputs(empty.handle, kKitSelectOne, 12345));
    EXPECT_EQ(uint32_t(kKitErrorInvalidData), substanceLinkerHandlePushAssemblyMemory(empty.handle, package.data(), 10));
    KitLinkerContext* context = nullptr;
    EXPECT_EQ(uint32_t(kKitErrorInvalidArgument), KitLinkerOpen(&context, 1, kKitLinkerTarget));
    EXPECT_EQ(nullptr, context);

    const std::vector<uint8_t> linked = LinkExample({kBlendOutputUID});
    Receiver receiver;
    const KitEngineContext context2 = receiver.Context();
    KitEngineHandle* handle = nullptr;
    std::vector<uint8_t> cut(linked.begin(), linked.end() - 1);
    EXPECT_EQ(uint32_t(kKitErrorInvalidData), substanceHandleInit(&handle, &context2, cut.data(), uint32_t(cut.size()), nullptr));
    ASSERT_EQ(kKitOK, substanceHandleInit(&handle, &context2, linked.data(), uint32_t(linked.size()), nullptr));
    const int32_t integers[4] = {1, 0, 0, 0};
    EXPECT_EQ(uint32_t(kKitErrorTypeMismatch), KitEnginePushInput(handle, kKitPushValue, FindInput(handle, "mix"), kKitInputInteger, integers, nullptr));
    EXPECT_EQ(uint32_t(kKitErrorOutOfRange), KitEnginePushInput(handle, kKitPushValue, 9, kKitInputFloat1, integers, nullptr));
    EXPECT_EQ(kKitOK, KitEnginePushInput(handle, kKitPushHint, 0, kKitInputInteger2, nullptr, nullptr));
    const uint32_t notLinked = kGradientOutputUID;
    EXPECT_EQ(uint32_t(kKitErrorUnknownUID), KitEnginePushOutputs(handle, kKitPushOutputs, &notLinked, 1, 0)) << "not selected at link";

    SubstanceHardResources resources{};
    resources.SetProcessingUnit(0, kKitUseProcessingUnit);
    resources.SetMemoryBudget(0x4000000);
    ASSERT_EQ(kKitOK, KitEngineSetResources(handle, 0, &resources, nullptr, 0));
    SubstanceHardResources stored{};
    ASSERT_EQ(kKitOK, KitEngineGetResources(handle, &stored));
    EXPECT_EQ(0, std::memcmp(&resources, &stored, sizeof(stored)));
    EXPECT_EQ(0x4000000u, stored.GetMemoryBudget());
    EXPECT_EQ(0x00, stored.bytes[73]);
    EXPECT_EQ(0x04, stored.bytes[75]);

    receiver.failAllocations = true;
    const uint32_t blend = kBlendOutputUID;
    ASSERT_EQ(kKitOK, KitEnginePushOutputs(handle, kKitPushOutputs, &blend, 1, 0));
    EXPECT_EQ(uint32_t(kKitErrorOutOfMemory), KitEngineRender(handle, 0));
    KitEngineRelease(handle);
}
