#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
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
}

TEST(MainThreadTasks, RunInPostingOrderAndAreDeleted)
{
    TaskLog log;
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'a'));
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'b', true));
    PostMainThreadTask(ORLEN_NEW(AppendTask, kMemThread)(log, 'c'));
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abc");
    EXPECT_EQ(log.deleted, 3);

    // A task posted while the queue runs waits for the next frame.
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abcz");
    EXPECT_EQ(log.deleted, 4);
    ExecuteMainThreadTasks();
    EXPECT_EQ(log.order, "abcz");
}
