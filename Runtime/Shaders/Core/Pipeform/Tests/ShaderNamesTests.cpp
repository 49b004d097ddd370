/*
 * These tests cover the registries that turn shader text into small numbers (property names,
 * keywords and tags) and the ordered list of shader errors. The registries are process-wide, so
 * tests that need exact numbering first empty the one they use and leave a working one behind.
 * Property names can also be requested before their registry starts; such requests wait and are
 * answered through the caller's pointer once it does. Keywords have fixed built-in indices and a
 * hard upper limit, while tags compare without regard to case.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Runs a test on a fresh property-name registry and restores a started one afterwards.
class FreshPropertyNames : public testing::Test
{
protected:
    // Leaves the registry stopped, so each test decides when to call InitRegistry and can queue
    // requests before it.
    void SetUp() override { FastPropertyName::CleanupRegistry(); }
    void TearDown() override
    {
        // Discards the names numbered by the test before restarting, since tests outside this
        // fixture expect a running registry.
        FastPropertyName::CleanupRegistry();
        FastPropertyName::InitRegistry();
    }
};
}

// The top two bits of a built-in ID give its kind and the rest its index: 0x40000046 is index 70
// among the vectors, 0x80000005 is matrix 5 and 0xC0000017 is texture 23. Two spellings may share
// an ID, in which case GetName returns the primary one, so a name doesn't always survive the round
// trip.
TEST(FastPropertyName, BuiltinNamesCarryTheirKindBits)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        const char* primaryName;
    };
    const Case cases[] = {
        {"_Time", 0x40000046u, "_Time"},
        {"glstate_light1_position", 0x40000009u, "orlen_LightPosition1"},
        {"glstate_light3_spotDirection", 0x40000013u, "orlen_SpotDirection3"},
        {"orlen_World2Shadow0", 0x80000005u, "_World2Shadow"},
        {"orlen_CameraInvProjection", 0x80000010u, "orlen_CameraInvProjection"},
        {"white", 0xC0000000u, "white"},
        {"_PlanarReflectionTex2", 0xC0000017u, "_PlanarReflectionTex2"},
    };
    for (const Case& c : cases)
    {
        int32_t id = -1;
        FastPropertyName::Init(&id, c.name);
        EXPECT_EQ(static_cast<uint32_t>(id), c.id) << c.name;
        EXPECT_STREQ(FastPropertyName::GetName(id), c.primaryName) << c.name;
    }
}

// Ordinary names count up from 0. Repeating a name returns its existing number, and a built-in
// name uses none up, so "_Third" gets 2 although it's the fourth distinct name asked for.
TEST_F(FreshPropertyNames, OrdinaryNamesAreNumberedInOrder)
{
    FastPropertyName::InitRegistry();
    EXPECT_EQ(FastPropertyName::Init("_First"), 0);
    EXPECT_EQ(FastPropertyName::Init("_Second"), 1);
    EXPECT_EQ(FastPropertyName::Init("_First"), 0);
    EXPECT_EQ(FastPropertyName::Init("_Time"), 0x40000046);
    EXPECT_EQ(FastPropertyName::Init("_Third"), 2);
    EXPECT_STREQ(FastPropertyName::GetName(1), "_Second");
    EXPECT_EQ(FastPropertyName::Init(nullptr), -1);
}

TEST_F(FreshPropertyNames, UnknownIDsReadAsNonInit)
{
    FastPropertyName::InitRegistry();
    FastPropertyName::Init("_Only");
    // With one name registered, 1 is the first unused ordinary ID. Matrix 17 and texture 24 lie
    // one past built-ins 16 and 23, which the test above resolves. Negative values such as -1 have
    // kind bits set as well, so the index has to be checked within each kind.
    for (int32_t id : {-1, 1, 500, -5, static_cast<int32_t>(0x40000000u | 116u), static_cast<int32_t>(0x80000000u | 17u),
                       static_cast<int32_t>(0xC0000000u | 24u), static_cast<int32_t>(0xFFFFFFF0u)})
        EXPECT_STREQ(FastPropertyName::GetName(id), "<noninit>") << id;
}

// Before the start, Init can only remember where to put the answer, so the variables must stay
// alive until InitRegistry fills them. Requests are then served in order: "_PendingA" gets 0,
// "_Time" keeps its fixed ID, "_PendingC" gets 1 and the repeated name gets 0 again.
TEST_F(FreshPropertyNames, RequestsBeforeStartAreAnsweredInOrder)
{
    int32_t a = -1, b = -1, c = -1, again = -1;
    FastPropertyName::Init(&a, "_PendingA");
    FastPropertyName::Init(&b, "_Time");
    FastPropertyName::Init(&c, "_PendingC");
    FastPropertyName::Init(&again, "_PendingA");
    EXPECT_EQ(a, -1);
    FastPropertyName::InitRegistry();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0x40000046);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(again, 0);
}

TEST_F(FreshPropertyNames, PendingRequestsPastTheQueueAreRefused)
{
    static int32_t ids[FastPropertyName::kMaxPendingRequests + 1];
    static std::string names[FastPropertyName::kMaxPendingRequests + 1];
    // Runs one step past the limit on purpose, so the last request finds the queue full.
    for (int i = 0; i <= FastPropertyName::kMaxPendingRequests; ++i)
    {
        // Static integers begin at 0, which is a valid ID. Only a start value of -1 shows that the
        // refused request was never answered.
        ids[i] = -1;
        names[i] = "_Queued" + std::to_string(i);
        FastPropertyName::Init(&ids[i], names[i].c_str());
    }
    FastPropertyName::InitRegistry();
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[FastPropertyName::kMaxPendingRequests - 1], FastPropertyName::kMaxPendingRequests - 1);
    EXPECT_EQ(ids[FastPropertyName::kMaxPendingRequests], -1);
}

// The hash is CRC-32 with the two top bits cleared, the bits that mark the kind in an ID:
// 0xCBF43926 becomes 0x0BF43926. Looking up a hash that belongs to no registered name gives -1.
TEST_F(FreshPropertyNames, NameHashesFindTheLastNameInOrder)
{
    FastPropertyName::InitRegistry();
    const int32_t id = FastPropertyName::Init("_Glossiness");
    // CRC-32 of "123456789" is 0xCBF43926.
    EXPECT_EQ(FastPropertyName::NameHash("123456789"), 0x0BF43926u);
    EXPECT_EQ(FastPropertyName::FindByNameHash(FastPropertyName::NameHash("_Glossiness")), id);
    EXPECT_EQ(FastPropertyName::FindByNameHash(FastPropertyName::NameHash("_NeverRegistered")), -1);
}

// The enum constant, the index from Create and the name table must agree, because keyword sets use
// the index as a bit position. Moving a built-in keyword means changing all three.
TEST(ShaderKeyword, BuiltinsHoldTheirIndices)
{
    const struct
    {
        const char* name;
        int index;
        ShaderKeyword::BuiltinKeyword constant;
    } cases[] = {{"SPOT", 0, ShaderKeyword::kSpot},
                 {"SHADOWS_DEPTH", 6, ShaderKeyword::kShadowsDepth},
                 {"SHADOWS_NATIVE", 11, ShaderKeyword::kShadowsNative},
                 {"DYNAMICLIGHTMAP_ON", 19, ShaderKeyword::kDynamicLightmapOn},
                 {"FOG_EXP", 21, ShaderKeyword::kFogExp},
                 {"VERTEXLIGHT_ON", 24, ShaderKeyword::kVertexLightOn},
                 {"ORLEN_HDR_ON", 28, ShaderKeyword::kHDROn},
                 {"LOD_FADE_CROSSFADE", 30, ShaderKeyword::kLODFadeCrossfade}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.constant, c.index) << c.name;
        EXPECT_EQ(ShaderKeyword::Create(c.name), c.index) << c.name;
        EXPECT_STREQ(ShaderKeyword::GetName(c.index), c.name);
    }
}

TEST(ShaderKeywordSet, FromStringSplitsAtSpaces)
{
    struct Case
    {
        const char* text;
        int count;
    };
    // Runs of spaces produce no empty keywords, and a repeated keyword sets the same bit again, so
    // it counts once.
    const Case cases[] = {{"  SHADOWS_SCREEN   FOG_EXP ", 2}, {"FOG_EXP FOG_EXP", 1}, {"", 0}, {"   ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ShaderKeywordSet::FromString(c.text).Count(), c.count) << c.text;
    const ShaderKeywordSet set = ShaderKeywordSet::FromString("  SHADOWS_SCREEN   FOG_EXP ");
    // SHADOWS_SCREEN is keyword 7 and FOG_EXP is keyword 21; both fall below 64 and so land in the
    // first word.
    EXPECT_EQ(set.words[0], (uint64_t(1) << 7) | (uint64_t(1) << 21));
    EXPECT_EQ(set.words[1], 0u);
    // A long run of spaces must not cut the text short before the keyword at its end.
    const std::string longText = std::string(3000, ' ') + "SPOT";
    EXPECT_TRUE(ShaderKeywordSet::FromString(longText.c_str()).IsEnabled(0));
}

TEST(ShaderKeyword, TheRegistryOverflowsOnceAndMapsToTheLastIndex)
{
    ShaderKeyword::Cleanup();
    ShaderKeyword::InitBuiltins();
    EXPECT_EQ(ShaderKeyword::GetRegisteredCount(), ShaderKeyword::kBuiltinKeywordCount);
    // Fills the remaining indices up to 127. Each new name must receive the next number, which
    // only holds because the registry was just reset to its built-ins.
    for (int i = ShaderKeyword::GetRegisteredCount(); i < ShaderKeyword::kMaxKeywords; ++i)
        EXPECT_EQ(ShaderKeyword::Create(("KEYWORD_FILL_" + std::to_string(i)).c_str()), i);
    // The overflow message is logged once only, so an earlier report would otherwise suppress the
    // one counted here.
    ClearLogMessagesOnce();
    LogCapture log;
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 127);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 127);
    EXPECT_EQ(log.CountContaining("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                                  "You will have to delete some shaders or make them use less keywords.\nKeywords used in project now: "),
              1);
    EXPECT_EQ(log.CountContaining(" SPOT"), 1);
    // An overflowing keyword shares index 127 with the last one that fitted, so enabling either
    // sets the same bit.
    EXPECT_TRUE(ShaderKeywordSet::FromString("ONE_TOO_MANY").IsEnabled(127));
    // Empties the filled registry for later tests. The next Create finds SHADOWS_DEPTH at 6 again
    // without an explicit InitBuiltins call.
    ShaderKeyword::Cleanup();
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_DEPTH"), 6);
}

TEST(ShaderTags, FixedIDsAnyCaseAndNewStrings)
{
    const char* const fixed[] = {"LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM", "VertexLMRGBM", "true", "QUEUE",
                                 "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT"};
    for (int i = 0; i < kBuiltinShaderTagCount; ++i)
    {
        EXPECT_EQ(ShaderTagToID(fixed[i]), i);
        EXPECT_STREQ(ShaderTagIDToString(i), fixed[i]);
    }
    EXPECT_EQ(ShaderTagToID("lightmode"), 0);
    EXPECT_EQ(ShaderTagToID("VERTEX"), 3);
    const int32_t first = ShaderTagToID("SomeNeverSeenTagValue");
    // Other tests may have added tags already, so only the lower bound and the step to the next
    // new tag are fixed.
    EXPECT_GE(first, kBuiltinShaderTagCount);
    EXPECT_EQ(ShaderTagToID("AnotherNeverSeenTagValue"), first + 1);
    EXPECT_EQ(ShaderTagToID("someneverseentagvalue"), first);
    EXPECT_EQ(ShaderTagToID(""), -1);
    EXPECT_STREQ(ShaderTagIDToString(99999), "<unknown tag>");
}

TEST(ShaderErrors, OrderedWithoutDuplicates)
{
    ShaderErrors errors;
    errors.Add("late warning", 9, true);
    errors.Add("b", 5, false);
    errors.Add("a", 5, false);
    errors.Add("early", 1, false);
    errors.Add("a", 5, false);
    errors.Add("late warning", 9, true);
    std::vector<std::string> order;
    for (const ShaderErrors::ShaderError& error : errors.GetErrors())
        order.push_back(error.message);
    EXPECT_EQ(order, std::vector<std::string>({"early", "a", "b", "late warning"}));
    EXPECT_TRUE(errors.HasErrors());
    errors.ClearParseErrors();
    EXPECT_TRUE(errors.IsEmpty());
    errors.Add("only a warning", 1, true);
    EXPECT_FALSE(errors.HasErrors());
}
