#pragma once
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ark
{
// One piece of work at a time on a thread of its own (started by the first Run): the kit takes and
// tracks the next camera frame there while the rest of the app's frame goes on. Driven from one
// thread, which waits for each piece before it touches what the piece works on.
class BackgroundJob
{
public:
    BackgroundJob() = default;
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Hands the work to the thread, after waiting for the piece before it.
    void Run(std::function<void()> work);
    // Returns once the work handed in last is done (at once when none is outstanding); what the
    // work threw is thrown here.
    void Wait();
    // Handed in and not yet waited for.
    bool IsOutstanding() const { return m_Outstanding; }

private:
    void Loop();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<void()> m_Work;
    bool m_HasWork = false; // from Run until the thread has done the work
    std::exception_ptr m_Failure;
    bool m_Quit = false;
    bool m_Outstanding = false; // the driving thread's own flag
    std::thread m_Thread;
};
} // namespace ark
