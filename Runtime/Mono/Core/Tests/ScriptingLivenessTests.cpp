#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>
#include "Platform/Shell/ProcessMemory.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
constexpr const char* kLivenessNamespace = "OrlenTests.Liveness";

// What one pass told its caller, in order: "begin", "batch", "end".
struct LivenessRecord
{
    std::vector<std::string> events;
    std::vector<std::vector<int>> batches;
    int idOffset = 0;

    std::vector<int> AllReported() const
    {
        std::vector<int> all;
        for (const std::vector<int>& batch : batches)
            all.insert(all.end(), batch.begin(), batch.end());
        std::sort(all.begin(), all.end());
        return all;
    }
};

void RecordLivenessBatch(ScriptingObjectPtr* objects, int count, void* userData)
{
    LivenessRecord& record = *static_cast<LivenessRecord*>(userData);
    record.events.push_back("batch");
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
    {
        int id = 0;
        std::memcpy(&id, reinterpret_cast<char*>(objects[i]) + record.idOffset, sizeof(id));
        ids.push_back(id);
    }
    record.batches.push_back(ids);
}

void RecordLivenessBegin(void* userData)
{
    static_cast<LivenessRecord*>(userData)->events.push_back("begin");
}

void RecordLivenessEnd(void* userData)
{
    static_cast<LivenessRecord*>(userData)->events.push_back("end");
}

std::vector<int> IdRange(int first, int count)
{
    std::vector<int> ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

class ScriptingLiveness : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CallLiveness("Statics", "Clear");
        m_Record.idOffset = GetScriptingFieldOffset(GetScriptingFieldFromName(LivenessClass("Wrapper"), "id"));
    }
    void TearDown() override
    {
        if (RuntimeAvailable())
            CallLiveness("Statics", "Clear");
    }

    static ScriptingClassPtr LivenessClass(const char* name)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(TestImage(), kLivenessNamespace, name);
        EXPECT_NE(klass, nullptr) << kLivenessNamespace << "." << name;
        return klass;
    }
    static ScriptingObjectPtr CallLiveness(const char* className, const char* methodName, ScriptingArguments& arguments)
    {
        ScriptingMethod method = FindScriptingMethod(LivenessClass(className), methodName, arguments.argumentCount);
        EXPECT_FALSE(method.IsNull()) << className << "::" << methodName;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(method, nullptr, arguments, &exception, 0);
        EXPECT_EQ(exception, nullptr) << GetScriptingExceptionMessage(exception);
        return result;
    }
    static ScriptingObjectPtr CallLiveness(const char* className, const char* methodName)
    {
        ScriptingArguments none;
        return CallLiveness(className, methodName, none);
    }

    ScriptingLivenessCalculation* Begin(const char* filterClassName, int capacity = 1000)
    {
        ScriptingClassPtr filter = filterClassName != nullptr ? LivenessClass(filterClassName) : nullptr;
        return BeginScriptingLivenessCalculation(filter, capacity, &RecordLivenessBatch, &m_Record, &RecordLivenessBegin,
                                                 &RecordLivenessEnd);
    }

    LivenessRecord m_Record;
};

TEST_F(ScriptingLiveness, StaticsReachWrappersThroughEveryKindOfReference)
{
    CallLiveness("Statics", "FillEveryKind");
    // Held only by a handle and by this frame: neither is a static.
    ScriptingObjectPtr unheld = NewScriptingObject(LivenessClass("Wrapper"));
    const int unheldID = 999;
    std::memcpy(reinterpret_cast<char*>(unheld) + m_Record.idOffset, &unheldID, sizeof(unheldID));
    const ScriptingGCHandle handle = NewScriptingGCHandle(unheld);

    ScriptingLivenessCalculation* pass = Begin("Wrapper");
    CalculateScriptingLivenessFromStatics(pass);
    EndScriptingLivenessCalculation(pass);
    FreeScriptingGCHandle(handle);

    // Field, array element, value array element, list, dictionary, value in a value, boxed value,
    // linked nodes, delegate target, value in an object, jagged array, generic instances' statics
    // (reference and value) and the calling thread's thread-static: each once.
    EXPECT_EQ(m_Record.AllReported(), IdRange(100, 16));
    EXPECT_EQ(m_Record.events, (std::vector<std::string>{"begin", "batch", "end"}));
}

TEST_F(ScriptingLiveness, DerivedClassesOfTheFilterAreReportedAndOthersAreNot)
{
    CallLiveness("Statics", "FillEveryKind");
    ScriptingLivenessCalculation* pass = Begin("ScriptWrapper");
    CalculateScriptingLivenessFromStatics(pass);
    EndScriptingLivenessCalculation(pass);
    EXPECT_EQ(m_Record.AllReported(), (std::vector<int>{102}));

    // Without a filter class nothing can be reported; the hooks still run.
    LivenessRecord unfiltered;
    pass = BeginScriptingLivenessCalculation(nullptr, 10, &RecordLivenessBatch, &unfiltered, &RecordLivenessBegin,
                                             &RecordLivenessEnd);
    CalculateScriptingLivenessFromStatics(pass);
    CalculateScriptingLivenessFromRoot(CallLiveness("Roots", "MakeRoot"), pass);
    EndScriptingLivenessCalculation(pass);
    EXPECT_TRUE(unfiltered.batches.empty());
    EXPECT_EQ(unfiltered.events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ScriptingLiveness, ReportedWrappersAreFollowedOnlyAsRoots)
{
    ScriptingObjectPtr root = CallLiveness("Roots", "MakeRoot");
    const ScriptingGCHandle handle = NewScriptingGCHandle(root);
    ScriptingArguments arguments;
    arguments.AddObject(root);
    CallLiveness("Roots", "KeepInner", arguments);

    ScriptingLivenessCalculation* pass = Begin("Wrapper");
    // The static reaches wrapper 401, not the 402 that 401 holds.
    CalculateScriptingLivenessFromStatics(pass);
    ASSERT_EQ(m_Record.batches, (std::vector<std::vector<int>>{{401}}));
    // From the root: 403 through an array and a node; 401 was reported already; the root itself,
    // reached again through a node, is not reported.
    CalculateScriptingLivenessFromRoot(root, pass);
    ASSERT_EQ(m_Record.batches, (std::vector<std::vector<int>>{{401}, {403}}));
    // A reported wrapper given as a root is followed.
    ScriptingObjectPtr inner = *GetScriptingArrayObjectElementPtr(
        *reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(root) +
                                              GetScriptingFieldOffset(GetScriptingFieldFromName(LivenessClass("Wrapper"), "held"))),
        0);
    CalculateScriptingLivenessFromRoot(inner, pass);
    EndScriptingLivenessCalculation(pass);
    FreeScriptingGCHandle(handle);

    EXPECT_EQ(m_Record.batches, (std::vector<std::vector<int>>{{401}, {403}, {402}}));
    EXPECT_EQ(m_Record.events, (std::vector<std::string>{"begin", "batch", "batch", "batch", "end"}));
}

TEST_F(ScriptingLiveness, CyclesEndAndAWrapperIsReportedOncePerPass)
{
    CallLiveness("Statics", "FillCycle");
    ScriptingLivenessCalculation* pass = Begin("Wrapper");
    CalculateScriptingLivenessFromStatics(pass);
    CalculateScriptingLivenessFromStatics(pass);
    EndScriptingLivenessCalculation(pass);
    EXPECT_EQ(m_Record.batches, (std::vector<std::vector<int>>{{200}}));

    // A new pass starts from nothing.
    LivenessRecord second;
    second.idOffset = m_Record.idOffset;
    pass = BeginScriptingLivenessCalculation(LivenessClass("Wrapper"), 10, &RecordLivenessBatch, &second, nullptr, nullptr);
    CalculateScriptingLivenessFromStatics(pass);
    EndScriptingLivenessCalculation(pass);
    EXPECT_EQ(second.batches, (std::vector<std::vector<int>>{{200}}));
}

struct BatchCase
{
    int wrappers;
    int capacity;
    std::vector<size_t> batchSizes;
};

TEST_F(ScriptingLiveness, BatchesHoldAtMostTheCapacityAndArriveBeforeTheCallReturns)
{
    const BatchCase cases[] = {
        {5, 2, {2, 2, 1}},
        {4, 4, {4}},
        {3, 0, {1, 1, 1}}, // no room is taken as room for one
        {2, 100, {2}},
    };
    for (const BatchCase& batchCase : cases)
    {
        SCOPED_TRACE(testing::Message() << batchCase.wrappers << " wrappers, capacity " << batchCase.capacity);
        LivenessRecord record;
        record.idOffset = m_Record.idOffset;
        ScriptingArguments arguments;
        arguments.AddInt(batchCase.wrappers);
        CallLiveness("Statics", "FillMany", arguments);

        ScriptingLivenessCalculation* pass = BeginScriptingLivenessCalculation(
            LivenessClass("Wrapper"), batchCase.capacity, &RecordLivenessBatch, &record, &RecordLivenessBegin, &RecordLivenessEnd);
        CalculateScriptingLivenessFromStatics(pass);
        std::vector<size_t> sizes;
        for (const std::vector<int>& batch : record.batches)
            sizes.push_back(batch.size());
        EXPECT_EQ(sizes, batchCase.batchSizes);
        EndScriptingLivenessCalculation(pass);

        EXPECT_EQ(record.AllReported(), IdRange(300, batchCase.wrappers));
        EXPECT_EQ(record.events.front(), "begin");
        EXPECT_EQ(record.events.back(), "end");
        EXPECT_EQ(record.events.size(), batchCase.batchSizes.size() + 2);
    }
}
// A pass reads every static field of the loaded classes, and the unused-asset sweep runs one at
// every scene change: what reading a field takes, it gives back, however many passes run. Only a
// thread-static, read as the calling thread's copy through the runtime, still leaves a pointer on
// that thread's handle stack (the runtime has no other way to reach it): ten to sixteen of them
// here, with the classes the tests load, where every static field of every loaded class (sixty and
// more) left one before.
TEST_F(ScriptingLiveness, PassesOverTheStaticsHoldNoMemory)
{
#if defined(ORLEN_SANITIZER_BUILD)
    // Their allocators keep freed blocks back for a while and answer the heap's counts themselves.
    GTEST_SKIP() << "the sanitizers' allocators hold freed memory back";
#endif
    CallLiveness("Statics", "FillEveryKind");
    const auto heapInUse = [] { return plat::ReadProcessMemory().heapInUseBytes; };
    const auto passes = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            LivenessRecord record;
            record.idOffset = m_Record.idOffset;
            ScriptingLivenessCalculation* pass =
                BeginScriptingLivenessCalculation(LivenessClass("Wrapper"), 100, &RecordLivenessBatch, &record, nullptr, nullptr);
            CalculateScriptingLivenessFromStatics(pass);
            EndScriptingLivenessCalculation(pass);
            ASSERT_EQ(record.AllReported(), IdRange(100, 16));
        }
    };
    passes(10);
    const size_t before = heapInUse();
    passes(1000);
    const size_t after = heapInUse();
    constexpr size_t kThreadStaticsRoom = 32;
    EXPECT_LT(after, before + 1000 * kThreadStaticsRoom * sizeof(void*)) << "1000 passes took " << (after - before) << " bytes and kept them";
}
} // namespace
