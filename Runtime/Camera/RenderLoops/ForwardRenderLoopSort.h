#pragma once
#include <algorithm>
#include <atomic>
#include <utility>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

// The render loops' sort: an introsort whose smaller partitions go to worker jobs while job slots
// remain. The top level runs on the calling thread; the completion job waits for every sub-job and
// frees the context, so the caller waits for the handle before reading the entries. With a
// comparator that orders every pair of distinct entries the result equals std::stable_sort.
//
// Ranges of at most 31 entries are insertion-sorted. A larger range is split around the median of
// its first, middle and last entries (of three such medians an eighth of the range apart above 65
// entries); every range carries a budget that each split cuts to budget/4 + budget/2, and a range
// still above 31 entries when it reaches 0 is heap-sorted. The smaller part (the right one when both
// are equal) is sorted on its own with a budget of its size: by a worker job when it has at least 32
// entries and a slot is free, else right here; the range goes on with the larger part. There are at
// most clamp(floor(log2 n) - 5, 0, 4) slots, taken in order through an atomic counter from -1.
namespace forwardsort
{
inline constexpr int kInsertionSortLimit = 31;
inline constexpr int kMinimumJobEntries = 32;
inline constexpr int kMaximumSortJobs = 4;

inline int GetSortJobLimit(int count)
{
    int log2 = 0;
    for (unsigned n = static_cast<unsigned>(count); n > 1; n >>= 1)
        ++log2;
    return std::clamp(log2 - 5, 0, kMaximumSortJobs);
}

template<class T, class Less>
struct SortContext;

template<class T, class Less>
struct SortJob
{
    SortContext<T, Less>* context = nullptr;
    T* first = nullptr;
    int count = 0;
    JobGroupHandle handle;
};

template<class T, class Less>
struct SortContext
{
    Less less;
    std::atomic<int> jobCounter{-1};
    int jobLimit = 0;
    SortJob<T, Less> jobs[kMaximumSortJobs];
};

template<class T, class Less>
void InsertionSort(T* first, int count, const Less& less)
{
    for (int i = 1; i < count; ++i)
    {
        T value = std::move(first[i]);
        int j = i;
        for (; j > 0 && less(value, first[j - 1]); --j)
            first[j] = std::move(first[j - 1]);
        first[j] = std::move(value);
    }
}

template<class T, class Less>
int MedianOfThree(const T* data, int a, int b, int c, const Less& less)
{
    if (less(data[a], data[b]))
    {
        if (less(data[b], data[c]))
            return b;
        return less(data[a], data[c]) ? c : a;
    }
    if (less(data[a], data[c]))
        return a;
    return less(data[b], data[c]) ? c : b;
}

template<class T, class Less>
void SortRange(SortContext<T, Less>& context, T* first, int count, int budget);

template<class T, class Less>
void RunSortJob(void* userData)
{
    SortJob<T, Less>& job = *static_cast<SortJob<T, Less>*>(userData);
    SortRange(*job.context, job.first, job.count, job.count);
}

// A part sorted on its own: by a job when a slot is free, else by a nested call.
template<class T, class Less>
void SortPart(SortContext<T, Less>& context, T* first, int count)
{
    if (count >= kMinimumJobEntries && context.jobLimit > 0)
    {
        const int slot = context.jobCounter.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (slot < context.jobLimit)
        {
            SortJob<T, Less>& job = context.jobs[slot];
            job.context = &context;
            job.first = first;
            job.count = count;
            ScheduleJobDepends(job.handle, &RunSortJob<T, Less>, &job, JobGroupHandle());
            return;
        }
        context.jobCounter.store(context.jobLimit, std::memory_order_release);
    }
    SortRange(context, first, count, count);
}

template<class T, class Less>
void SortRange(SortContext<T, Less>& context, T* first, int count, int budget)
{
    const Less& less = context.less;
    while (count > kInsertionSortLimit)
    {
        if (budget <= 0)
        {
            std::make_heap(first, first + count, less);
            std::sort_heap(first, first + count, less);
            return;
        }
        budget = budget / 4 + budget / 2;

        const int last = count - 1;
        const int middle = count / 2;
        int pivot;
        if (count > 65)
        {
            const int step = count / 8;
            const int a = MedianOfThree(first, 0, step, 2 * step, less);
            const int b = MedianOfThree(first, middle - step, middle, middle + step, less);
            const int c = MedianOfThree(first, last - 2 * step, last - step, last, less);
            pivot = MedianOfThree(first, a, b, c, less);
        }
        else
        {
            pivot = MedianOfThree(first, 0, middle, last, less);
        }
        std::swap(first[pivot], first[last]);
        int split = 0;
        for (int i = 0; i < last; ++i)
            if (less(first[i], first[last]))
                std::swap(first[i], first[split++]);
        std::swap(first[split], first[last]);

        T* left = first;
        const int leftCount = split;
        T* right = first + split + 1;
        const int rightCount = count - split - 1;
        if (rightCount <= leftCount)
        {
            SortPart(context, right, rightCount);
            count = leftCount;
        }
        else
        {
            SortPart(context, left, leftCount);
            first = right;
            count = rightCount;
        }
    }
    InsertionSort(first, count, less);
}

template<class T, class Less>
void CompleteSort(void* userData)
{
    SortContext<T, Less>* context = static_cast<SortContext<T, Less>*>(userData);
    // A job's slot is taken before its parent ends and is higher than its parent's: once the jobs
    // of every slot up to i are waited for, only jobs in taken slots can take more, so reading the
    // counter again after each wait finds them all.
    for (int i = 0; i < std::min(context->jobCounter.load(std::memory_order_acquire) + 1, context->jobLimit); ++i)
        WaitForJobGroup(context->jobs[i].handle);
    delete context;
}
} // namespace forwardsort

// Sorts on the calling thread, handing parts to jobs when a worker pool exists; `done` receives the
// completion job (empty when no job was needed). Wait for it before reading the entries.
template<class T, class Less>
void ParallelIntroSort(T* first, int count, Less less, JobGroupHandle& done)
{
    using namespace forwardsort;
    SortContext<T, Less>* context = new SortContext<T, Less>{less};
    context->jobLimit = WorkerPoolExists() ? GetSortJobLimit(count) : 0;
    SortRange(*context, first, count, count);
    if (context->jobCounter.load(std::memory_order_acquire) < 0)
    {
        delete context;
        return;
    }
    ScheduleJob(done, &CompleteSort<T, Less>, context);
}
