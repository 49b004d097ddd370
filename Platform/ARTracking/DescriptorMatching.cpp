#include "Platform/ARTracking/DescriptorMatching.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <opencv2/core/utility.hpp>
#include "Platform/ARTracking/Features.h"

namespace ark
{
namespace
{
constexpr int kWords = kDescriptorBytes / 8;
static_assert(kDescriptorBytes % 8 == 0);
constexpr int kRowsPerStripe = 64;

struct Descriptor
{
    uint64_t words[kWords];
};

std::vector<Descriptor> Pack(const cv::Mat& rows)
{
    std::vector<Descriptor> packed(size_t(rows.rows));
    for (int r = 0; r < rows.rows; ++r)
        std::memcpy(packed[size_t(r)].words, rows.ptr<uchar>(r), kDescriptorBytes);
    return packed;
}

// The search is a few million distances a frame. In the sanitizer build it goes uninstrumented: it
// reads only the packed rows within the counts it is given (MatchNearestTwo takes both from the
// vectors), nothing fuzzes it, and checked it took most of a frame's time: the fuzzers' comparison
// tracing alone a call on each comparison.
#if defined(__clang__)
#define ORLEN_NOT_TRACED __attribute__((no_sanitize("address", "undefined", "coverage")))
#else
#define ORLEN_NOT_TRACED
#endif

// The two smallest distances offered so far and the row of the smallest; a tie keeps the earlier row.
struct NearestSoFar
{
    int best = std::numeric_limits<int>::max();
    int second = std::numeric_limits<int>::max();
    int bestRow = -1;

    ORLEN_NOT_TRACED __attribute__((always_inline)) void Offer(int distance, size_t row)
    {
        if (distance >= second)
            return;
        if (distance < best)
        {
            second = best;
            best = distance;
            bestRow = int(row);
        }
        else
            second = distance;
    }
};

template<size_t... Word>
ORLEN_NOT_TRACED __attribute__((always_inline)) inline int Distance(const Descriptor& a, const Descriptor& b, std::index_sequence<Word...>)
{
    return (__builtin_popcountll(a.words[Word] ^ b.words[Word]) + ...);
}

ORLEN_NOT_TRACED __attribute__((always_inline)) inline int Distance(const Descriptor& a, const Descriptor& b)
{
    return Distance(a, b, std::make_index_sequence<kWords>());
}

// Two query rows share each pass over the train rows: every train row is loaded once for both, and
// the two distances are independent work for the processor.
ORLEN_NOT_TRACED __attribute__((always_inline)) inline void SearchRows(const Descriptor* query, size_t queryCount, const Descriptor* train,
                                                                         size_t trainCount, NearestTwo* out)
{
    if (trainCount < 2)
        return;
    size_t q = 0;
    for (; q + 2 <= queryCount; q += 2)
    {
        const Descriptor a = query[q], b = query[q + 1];
        NearestSoFar nearestA, nearestB;
        for (size_t t = 0; t < trainCount; ++t)
        {
            nearestA.Offer(Distance(a, train[t]), t);
            nearestB.Offer(Distance(b, train[t]), t);
        }
        out[q] = NearestTwo{nearestA.bestRow, nearestA.best, nearestA.second};
        out[q + 1] = NearestTwo{nearestB.bestRow, nearestB.best, nearestB.second};
    }
    for (; q < queryCount; ++q)
    {
        const Descriptor a = query[q];
        NearestSoFar nearest;
        for (size_t t = 0; t < trainCount; ++t)
            nearest.Offer(Distance(a, train[t]), t);
        out[q] = NearestTwo{nearest.bestRow, nearest.best, nearest.second};
    }
}

// x86-64's baseline has no popcount instruction: on CPUs that have one the search is compiled for
// it, which makes a distance a few instructions instead of a table walk.
#if defined(__x86_64__)
ORLEN_NOT_TRACED __attribute__((target("popcnt"))) void SearchRowsWithPopcount(const Descriptor* query, size_t queryCount, const Descriptor* train,
                                                                                 size_t trainCount, NearestTwo* out)
{
    SearchRows(query, queryCount, train, trainCount, out);
}
#endif

ORLEN_NOT_TRACED void SearchNearestTwo(const Descriptor* query, size_t queryCount, const Descriptor* train, size_t trainCount, NearestTwo* out)
{
#if defined(__x86_64__)
    static const bool popcount = __builtin_cpu_supports("popcnt");
    if (popcount)
        return SearchRowsWithPopcount(query, queryCount, train, trainCount, out);
#endif
    SearchRows(query, queryCount, train, trainCount, out);
}
#undef ORLEN_NOT_TRACED
} // namespace

std::vector<NearestTwo> MatchNearestTwo(const cv::Mat& query, const cv::Mat& train)
{
    std::vector<NearestTwo> nearest(size_t(std::max(query.rows, 0)));
    if (query.empty() || train.empty())
        return nearest;
    CV_Assert(query.type() == CV_8UC1 && train.type() == CV_8UC1 && query.cols == kDescriptorBytes && train.cols == kDescriptorBytes);
    const std::vector<Descriptor> a = Pack(query), b = Pack(train);
    // Rows are independent: OpenCV's thread pool takes stripes of them, as its own matcher does.
    const int stripes = std::max(1, query.rows / kRowsPerStripe);
    cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range& range) {
        const size_t first = size_t(range.start) * a.size() / size_t(stripes), end = size_t(range.end) * a.size() / size_t(stripes);
        SearchNearestTwo(a.data() + first, end - first, b.data(), b.size(), nearest.data() + first);
    }, stripes);
    return nearest;
}
} // namespace ark
