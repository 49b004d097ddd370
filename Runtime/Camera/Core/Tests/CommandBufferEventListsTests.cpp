/*
 * Follows the reference counts of two command buffers through a camera's and a light's event
 * lists, covering adding, refused adding, emptying one event and destroying the lists.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"

TEST(CommandBufferEventLists, ListsHoldAReferenceEachAndReleaseItWhenEmptied)
{
    auto* shared = new RenderingCommandBuffer("shared");
    auto* own = new RenderingCommandBuffer("own");
    {
        CommandBufferEventLists camera(CommandBufferEventLists::kCameraEventCount);
        CommandBufferEventLists light(CommandBufferEventLists::kLightEventCount);
        EXPECT_EQ(23, camera.GetEventCount());
        EXPECT_EQ(4, light.GetEventCount());
        EXPECT_TRUE(camera.AddCommandBuffer(20, shared));
        EXPECT_TRUE(camera.AddCommandBuffer(20, own));
        EXPECT_TRUE(light.AddCommandBuffer(3, shared));
        // Event indices run from 0 to the count minus 1, so with 4 events index 3 is the last one
        // accepted.
        EXPECT_FALSE(light.AddCommandBuffer(4, shared)) << "past the light's events";
        EXPECT_FALSE(camera.AddCommandBuffer(-1, shared));
        EXPECT_FALSE(camera.AddCommandBuffer(0, nullptr));
        // One from new, one from the camera and one from the light make 3; the refused calls above
        // must not have added any.
        EXPECT_EQ(3, shared->GetReferenceCount()) << "the creator's and one per list";
        EXPECT_EQ((std::vector<RenderingCommandBuffer*>{shared, own}),
                  std::vector<RenderingCommandBuffer*>(camera.GetCommandBuffers(20).begin(), camera.GetCommandBuffers(20).end()));

        // Drops shared from 3 to 2 and own from 2 to 1, leaving own with just its creator's
        // reference.
        camera.RemoveAllAtEvent(20);
        EXPECT_TRUE(camera.GetCommandBuffers(20).empty());
        EXPECT_EQ(2, shared->GetReferenceCount()) << "removing it from one list leaves it to the other";
        EXPECT_EQ(1, own->GetReferenceCount());
    }
    EXPECT_EQ(1, shared->GetReferenceCount()) << "the light's list released it at its end";
    // Gives back the creator's references, which the lists never owned.
    RenderingCommandBuffer::Release(shared);
    RenderingCommandBuffer::Release(own);
}
