/*
 * Checks the main-thread task queue: tasks run in posting order, each is deleted once it has run,
 * and a drain from another thread is reported but still does the work. The tests post small tasks
 * that append a letter to a log on the test's stack, then compare that log after a drain. Tasks
 * hold the log by reference, so each test drains all it posted before the log goes out of scope.
 */
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
struct TaskLog
{
    std::string order;
    int deleted = 0;
};

class AppendTask : public MainThreadTask
{
public:
    AppendTask(TaskLog& log, char letter, bool postAnother = false) : m_Log(log), m_Letter(letter), m_PostAnother(postAnother) {}
    // Counted here because the tests never delete a task themselves: the count rises only when the
    // queue does it.
    ~AppendTask() override { ++m_Log.deleted; }
    void Run() override
    {
        m_Log.order += m_Letter;
        if (m_PostAnother)
            PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(m_Log, 'z'));
    }

private:
    TaskLog& m_Log;
    char m_Letter;
    bool m_PostAnother;
};

void* ExecuteTasksOffTheMainThread(void*)
{
    ExecuteMainThreadTasks();
    return nullptr;
}
}

TEST(MainThreadTasks, RunInPostingOrderAndAreDeleted)
{
    TaskLog log;
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'a'));
    // This one posts 'z' from inside its Run, while 'c' is still waiting behind it.
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'b', true));
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'c'));
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abc");
    EXPECT_EQ(log.deleted, 3);

    // A task posted while the queue runs waits for the next frame.
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abcz");
    EXPECT_EQ(log.deleted, 4);
    // A further drain finds nothing, so 'z' ran once and did not post a successor.
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abcz");
}

TEST(MainThreadTasks, RunningThemOffTheMainThreadIsReportedAndTheyStillRun)
{
    TaskLog log;
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'a'));
    LogCapture capture;
    ExecuteMainThreadTasks();
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'b'));
    EXPECT_TRUE(capture.Entries().empty()) << "on the main thread nothing is reported";

    Thread thread;
    ASSERT_TRUE(thread.Run(&ExecuteTasksOffTheMainThread, nullptr));
    // The log's members are plain, not atomic, so the thread must have ended before they are read.
    thread.WaitForExit();
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "ExecuteMainThreadTasks must be called from the main thread.");
    EXPECT_EQ(capture.Entries()[0].mode, uint32_t(kLogModeError));
    EXPECT_NE(capture.Entries()[0].file.find("MainThreadTasks.cpp"), std::string::npos);
    EXPECT_EQ(log.order, "ab") << "the check reports and carries on";
    EXPECT_EQ(log.deleted, 2);
}
