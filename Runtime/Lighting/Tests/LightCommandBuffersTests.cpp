/*
 * Checks that lists of command buffers, one per event, release each buffer they accepted exactly
 * once, on RemoveAll or on destruction. A recording function replaces the real release, so the
 * buffers can be made-up addresses that are only compared.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Lighting/LightCommandBuffers.h"

namespace
{
std::vector<RenderingCommandBuffer*> gLightReleasedBuffers;
void RecordLightBufferRelease(RenderingCommandBuffer* buffer)
{
    gLightReleasedBuffers.push_back(buffer);
}
RenderingCommandBuffer* FakeLightBuffer(uintptr_t value)
{
    return reinterpret_cast<RenderingCommandBuffer*>(value);
}
} // namespace

TEST(LightCommandBuffers, RemoveAllReleasesEveryBufferOfEveryEvent)
{
    gLightReleasedBuffers.clear();
    CommandBufferEventLists::SetReleaseFunction(&RecordLightBufferRelease);
    {
        CommandBufferEventLists lists(4);
        EXPECT_TRUE(lists.AddCommandBuffer(0, FakeLightBuffer(0x10)));
        EXPECT_TRUE(lists.AddCommandBuffer(3, FakeLightBuffer(0x20)));
        EXPECT_TRUE(lists.AddCommandBuffer(0, FakeLightBuffer(0x30)));
        // With four events the valid indexes are 0 to 3, so 4 is just past the end. Rejected
        // buffers never show up among the released ones.
        EXPECT_FALSE(lists.AddCommandBuffer(4, FakeLightBuffer(0x40)));
        EXPECT_FALSE(lists.AddCommandBuffer(-1, FakeLightBuffer(0x50)));
        EXPECT_FALSE(lists.AddCommandBuffer(1, nullptr));
        EXPECT_EQ(lists.GetCommandBuffers(0).size(), 2u);
        lists.RemoveAll();
        // Release goes event by event and in order of adding within each, so 0x30 comes before
        // 0x20.
        EXPECT_EQ(gLightReleasedBuffers,
                  (std::vector<RenderingCommandBuffer*>{FakeLightBuffer(0x10), FakeLightBuffer(0x30), FakeLightBuffer(0x20)}));
        EXPECT_TRUE(lists.GetCommandBuffers(0).empty());
        // Buffers left at destruction are released too, once.
        lists.AddCommandBuffer(2, FakeLightBuffer(0x60));
    }
    // Three from RemoveAll plus one from the destructor.
    EXPECT_EQ(gLightReleasedBuffers.size(), 4u);
    EXPECT_EQ(gLightReleasedBuffers.back(), FakeLightBuffer(0x60));
    CommandBufferEventLists::SetReleaseFunction(nullptr);
}
