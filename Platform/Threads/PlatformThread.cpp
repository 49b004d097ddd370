/*
 * Starts and joins pthreads through a replaceable create/join pair held in one atomic pointer. A
 * started thread object keeps the join function of its own pair, and that pointer doubles as the
 * joinable flag, so it is set only after a successful create and cleared by Join.
 */
#include "Platform/Threads/PlatformThread.h"
#include <atomic>
#include <cerrno>

namespace plat
{
namespace
{
const ThreadFunctions kPthreadFunctions{&pthread_create, &pthread_join};
std::atomic<const ThreadFunctions*> g_Functions{&kPthreadFunctions};

void* RunBody(void* argument)
{
    (*static_cast<std::function<void()>*>(argument))();
    return nullptr;
}
} // namespace

void SetThreadFunctions(const ThreadFunctions* functions)
{
    // Only the pointer is stored, so the table must stay alive while it is installed.
    g_Functions.store(functions != nullptr ? functions : &kPthreadFunctions, std::memory_order_release);
}

const ThreadFunctions& GetThreadFunctions() { return *g_Functions.load(std::memory_order_acquire); }

PlatformThread::~PlatformThread() { Join(); }

int PlatformThread::Start(void* (*routine)(void*), void* argument, size_t stackSize)
{
    if (Joinable())
        return EBUSY;
    const ThreadFunctions& functions = m_Access == ThreadRuntimeAccess::kMayCallRuntime ? GetThreadFunctions() : kPthreadFunctions;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = stackSize != 0 ? pthread_attr_setstacksize(&attributes, stackSize) : 0;
    if (error == 0)
        error = functions.create(&m_Thread, &attributes, routine, argument);
    pthread_attr_destroy(&attributes);
    if (error == 0)
        m_Join = functions.join;
    return error;
}

int PlatformThread::Start(std::function<void()> body, size_t stackSize)
{
    if (Joinable())
        return EBUSY;
    // The new thread gets the address of m_Body, so the function must stay in this object until
    // Join clears it.
    m_Body = std::move(body);
    const int error = Start(&RunBody, &m_Body, stackSize);
    if (error != 0)
        m_Body = nullptr;
    return error;
}

int PlatformThread::Join(void** result)
{
    if (!Joinable())
        return 0;
    const int error = m_Join(m_Thread, result);
    m_Join = nullptr;
    m_Thread = pthread_t{};
    m_Body = nullptr;
    return error;
}
}
