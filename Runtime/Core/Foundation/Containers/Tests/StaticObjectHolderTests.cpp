#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
int s_Constructions = 0;
int s_HolderDestructions = 0;

struct alignas(16) HeldSet
{
    HeldSet() { ++s_Constructions; }
    ~HeldSet() { ++s_HolderDestructions; }
    std::vector<int> values;
};

StaticObjectHolder<HeldSet> s_EngineHeldSet("EngineHeldSet", "Test", kMemUtility, 16,
                                           kStaticObjectCreateAtInitialization, 0);

void ResetCounts()
{
    s_Constructions = 0;
    s_HolderDestructions = 0;
}
}

TEST(StaticObjectHolder, CreateAtInitializationWaitsForTheStartUpList)
{
    ResetCounts();
    auto list = std::make_unique<InitCleanupList>();
    StaticObjectHolder<HeldSet> holder(kMemUtility, 16);
    holder.Register("LogMessages", "Log", kStaticObjectCreateAtInitialization, 0, *list);
    EXPECT_EQ(nullptr, holder.Get());
    EXPECT_EQ(1, list->GetCount()); // one entry: creation and clean-up together

    list->ExecuteInitializations();
    ASSERT_NE(nullptr, holder.Get());
    EXPECT_EQ(1, s_Constructions);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(holder.Get()) % 16);
    holder->values.push_back(3);

    list->ExecuteCleanups();
    EXPECT_EQ(nullptr, holder.Get());
    EXPECT_EQ(1, s_HolderDestructions);
}

TEST(StaticObjectHolder, CreateNowMakesTheObjectAtRegistrationAndOnlyCleansUpLater)
{
    ResetCounts();
    auto list = std::make_unique<InitCleanupList>();
    StaticObjectHolder<HeldSet> holder(kMemUtility, 16);
    holder.Register("Now", "Test", kStaticObjectCreateNow, 5, *list);
    HeldSet* object = holder.Get();
    ASSERT_NE(nullptr, object);
    list->ExecuteInitializations();
    EXPECT_EQ(object, holder.Get());
    EXPECT_EQ(1, s_Constructions);
    list->ExecuteCleanups();
    EXPECT_EQ(nullptr, holder.Get());
    EXPECT_EQ(1, s_HolderDestructions);
}

TEST(StaticObjectHolder, NamesAreCutToThirtyOneCharacters)
{
    auto list = std::make_unique<InitCleanupList>();
    StaticObjectHolder<HeldSet> holder(kMemUtility, 16);
    const std::string longName(40, 'n');
    holder.Register(longName.c_str(), "Area", kStaticObjectCreateAtInitialization, 0, *list);
    EXPECT_EQ(std::string(31, 'n'), holder.GetName());
    EXPECT_STREQ("Area", holder.GetAreaName());
    EXPECT_EQ(kMemUtility, holder.GetLabel());
    EXPECT_EQ(16, holder.GetAlignment());
}

TEST(StaticObjectHolder, CreateIsIdempotent)
{
    ResetCounts();
    StaticObjectHolder<HeldSet> holder(kMemUtility, 16);
    HeldSet* first = holder.Create();
    EXPECT_EQ(first, holder.Create());
    EXPECT_EQ(1, s_Constructions);
    holder.Destroy();
    holder.Destroy();
    EXPECT_EQ(1, s_HolderDestructions);
}

TEST(StaticObjectHolder, HolderRegisteredByAStaticConstructorExistsOnceTheEngineHasStarted)
{
    ASSERT_NE(nullptr, s_EngineHeldSet.Get());
    EXPECT_STREQ("EngineHeldSet", s_EngineHeldSet.GetName());
}
