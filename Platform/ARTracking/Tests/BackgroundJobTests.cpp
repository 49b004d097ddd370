/*
 * Checks that BackgroundJob runs its pieces in order on another thread, returns a piece's
 * exception from Wait and finishes the running piece on destruction. Short sleeps keep pieces busy
 * long enough for a missing wait to show.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>
#include "Platform/ARTracking/BackgroundJob.h"

namespace ark
{
TEST(BackgroundJob, PiecesRunInTurnOffTheCallingThreadAndWhatOneThrowsComesBackAtTheWait)
{
    BackgroundJob job;
    job.Wait(); // nothing handed in yet
    EXPECT_FALSE(job.IsOutstanding());

    std::vector<int> done;
    // Neither this nor the list is locked: the test reads them after Wait, when no piece is
    // running.
    std::thread::id ranOn;
    for (int piece = 0; piece < 3; ++piece)
        job.Run([&done, &ranOn, piece] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            done.push_back(piece); // safe: a Run waits for the piece before it
            ranOn = std::this_thread::get_id();
        });
    EXPECT_TRUE(job.IsOutstanding());
    job.Wait();
    EXPECT_FALSE(job.IsOutstanding());
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(ranOn, std::this_thread::get_id());

    job.Run([] { throw std::runtime_error("frame went missing"); });
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try
            {
                job.Wait();
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_STREQ(e.what(), "frame went missing");
                throw;
            }
        },
        std::runtime_error);
    job.Wait(); // the failure was handed over once
    job.Run([&done] { done.push_back(3); });
    job.Wait();
    EXPECT_EQ(done.back(), 3) << "the thread goes on after a failure";
}

TEST(BackgroundJob, DestroyingItFinishesThePieceInHand)
{
    std::atomic<bool> finished{false};
    {
        // The inner scope ends the job's life before the flag's, so the piece never writes to a
        // dead variable.
        BackgroundJob job;
        job.Run([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}
} // namespace ark
