#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

namespace
{
struct alignas(16) Record32
{
    float values[8];
};

template<class T>
std::vector<T> Elements(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}
}

TEST(DynamicArray, EmptyArrayHoldsNothing)
{
    dynamic_array<int> array(kMemGeometry);
    EXPECT_EQ(nullptr, array.data());
    EXPECT_EQ(0u, array.size());
    EXPECT_EQ(0u, array.capacity());
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(kMemGeometry, array.get_label());
}

TEST(DynamicArray, FieldsAreDataLabelSizeCapacityInThatOrder)
{
    // Other code views these arrays by layout (external views of managed arrays and file data).
    struct Layout
    {
        void* data;
        uint32_t label;
        uint64_t size;
        uint64_t capacity;
    };
    static_assert(sizeof(dynamic_array<int>) == sizeof(Layout));
    dynamic_array<int> array(kMemGeometry);
    array.push_back(7);
    Layout layout;
    std::memcpy(&layout, static_cast<const void*>(&array), sizeof(layout));
    EXPECT_EQ(array.data(), layout.data);
    EXPECT_EQ(kMemGeometry, layout.label);
    EXPECT_EQ(1u, layout.size);
    EXPECT_EQ(1u, layout.capacity);
}

TEST(DynamicArray, PushBackGrowsOneTwoFourEight)
{
    dynamic_array<int> array;
    const uint64_t expectedCapacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int index = 0; index < 9; ++index)
    {
        array.push_back(index * 10);
        EXPECT_EQ(expectedCapacities[index], array.capacity()) << "after push " << index + 1;
        EXPECT_EQ(static_cast<uint64_t>(index + 1), array.size());
    }
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(index * 10, array[index]);
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<int> array;
    array.push_back(41);
    array.push_back(42); // capacity 2, now full
    array.push_back(array[0]);
    EXPECT_EQ((std::vector<int>{41, 42, 41}), Elements(array));
}

TEST(DynamicArray, ReserveAllocatesExactlyAndNeverShrinks)
{
    dynamic_array<uint16_t> array;
    array.reserve(5);
    EXPECT_EQ(5u, array.capacity());
    array.reserve(3);
    EXPECT_EQ(5u, array.capacity());
    array.reserve(6);
    EXPECT_EQ(6u, array.capacity());
}

TEST(DynamicArray, ReserveHonoursTheElementAlignment)
{
    dynamic_array<Record32> array;
    array.reserve(3);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(array.data()) % alignof(Record32));
}

TEST(DynamicArray, ExternalViewOfTenIsKeptByReserveTenAndCopiedOutByReserveEleven)
{
    int external[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    dynamic_array<int> array(kMemGeometry);
    array.assign_external(external, external + 10);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(10u, array.size());
    EXPECT_EQ(10u, array.capacity());

    array.reserve(10);
    EXPECT_EQ(external, array.data());
    EXPECT_FALSE(array.owns_data());

    array.reserve(11);
    EXPECT_NE(external, array.data());
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(11u, array.capacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), Elements(array));

    // The owned copy is independent of the viewed memory, which is never freed (it is on the
    // stack: freeing it would be caught by the address sanitizer).
    array[0] = 100;
    EXPECT_EQ(0, external[0]);
}

TEST(DynamicArray, PushBackOnExternalViewCopiesOutAndDoubles)
{
    int external[3] = {1, 2, 3};
    dynamic_array<int> array;
    array.assign_external(external, external + 3);
    array.push_back(4);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(6u, array.capacity());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Elements(array));
    EXPECT_EQ(3, external[2]);
}

TEST(DynamicArray, AssignExternalFreesTheOwnedBufferFirst)
{
    dynamic_array<int> array;
    array.resize_initialized(100, 5);
    int external[2] = {8, 9};
    array.assign_external(external, external + 2);
    EXPECT_EQ(external, array.data());
    EXPECT_EQ((std::vector<int>{8, 9}), Elements(array));
    array.clear_dealloc();
    EXPECT_EQ(nullptr, array.data());
    EXPECT_EQ(0u, array.capacity());
    EXPECT_EQ(8, external[0]);
}

TEST(DynamicArray, ResizeInitializedReservesDoubleOnlyWhenAskedAndLarger)
{
    struct Row
    {
        uint64_t startCapacity;
        uint64_t newSize;
        bool doubleWhenGrowing;
        uint64_t expectedCapacity;
    };
    const Row rows[] = {
        {4, 5, true, 8},   // twice the capacity is more than needed
        {4, 5, false, 5},  // exact
        {4, 9, true, 9},   // twice the capacity is not enough: the size wins
        {4, 3, true, 4},   // fits already
        {0, 5, true, 5},
    };
    for (const Row& row : rows)
    {
        dynamic_array<int> array;
        array.reserve(row.startCapacity);
        array.resize_initialized(row.newSize, 7, row.doubleWhenGrowing);
        EXPECT_EQ(row.expectedCapacity, array.capacity()) << row.startCapacity << " -> " << row.newSize;
        ASSERT_EQ(row.newSize, array.size());
        for (int value : array)
            EXPECT_EQ(7, value);
    }
}

TEST(DynamicArray, ResizeInitializedFillsOnlyNewElementsAndShrinkingKeepsTheBuffer)
{
    dynamic_array<Vector3f> array;
    array.resize_initialized(2, Vector3f{1, 2, 3});
    array[0].x = 9;
    array.resize_initialized(4, Vector3f{4, 5, 6});
    EXPECT_EQ(9.0f, array[0].x);
    EXPECT_EQ(1.0f, array[1].x);
    EXPECT_EQ(4.0f, array[3].x);
    array.resize_initialized(1, Vector3f{0, 0, 0});
    EXPECT_EQ(1u, array.size());
    EXPECT_EQ(4u, array.capacity());
    EXPECT_EQ(9.0f, array[0].x);
}

TEST(DynamicArray, AssignReservesExactlyTheRangeLength)
{
    dynamic_array<int> array;
    array.reserve(2);
    const int values[] = {1, 2, 3};
    array.assign(values, values + 3);
    EXPECT_EQ(3u, array.capacity());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Elements(array));

    const int fewer[] = {5};
    array.assign(fewer, fewer + 1);
    EXPECT_EQ(3u, array.capacity());
    EXPECT_EQ((std::vector<int>{5}), Elements(array));
}

TEST(DynamicArray, AppendAndInsertRangeGrowToTheLargerOfDoubleAndNeeded)
{
    struct Row
    {
        uint64_t startCapacity;
        int startSize;
        int rangeLength;
        uint64_t expectedCapacity;
    };
    const Row rows[] = {
        {4, 4, 1, 8},  // doubling is enough
        {4, 4, 6, 10}, // the needed size is larger
        {0, 0, 3, 3},
        {8, 2, 3, 8},  // fits
    };
    const uint8_t source[6] = {10, 11, 12, 13, 14, 15};
    for (const Row& row : rows)
    {
        dynamic_array<uint8_t> array;
        array.reserve(row.startCapacity);
        for (int index = 0; index < row.startSize; ++index)
            array.push_back(static_cast<uint8_t>(index));
        array.append_range(source, source + row.rangeLength);
        EXPECT_EQ(row.expectedCapacity, array.capacity()) << row.startCapacity << " + " << row.rangeLength;
        EXPECT_EQ(static_cast<uint64_t>(row.startSize + row.rangeLength), array.size());
        EXPECT_EQ(10, array[row.startSize]);
    }
}

TEST(DynamicArray, InsertRangeMovesTheTail)
{
    dynamic_array<uint8_t> array;
    const uint8_t start[] = {1, 2, 5, 6};
    array.assign(start, start + 4);
    const uint8_t middle[] = {3, 4};
    uint8_t* inserted = array.insert_range(array.begin() + 2, middle, middle + 2);
    EXPECT_EQ(array.begin() + 2, inserted);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), Elements(array));
}

TEST(DynamicArray, InsertRangeFromItsOwnElementsCopiesThemFirst)
{
    dynamic_array<int> array;
    const int start[] = {1, 2, 3};
    array.assign(start, start + 3); // full: the insert reallocates
    array.insert_range(array.begin(), array.begin(), array.end());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2, 3}), Elements(array));
}

TEST(DynamicArray, EraseClosesTheGap)
{
    dynamic_array<int> array;
    for (int value : {0, 1, 2, 3, 4})
        array.push_back(value);
    array.erase(array.begin() + 1, array.begin() + 3);
    EXPECT_EQ((std::vector<int>{0, 3, 4}), Elements(array));
    array.erase(array.begin());
    EXPECT_EQ((std::vector<int>{3, 4}), Elements(array));
}

TEST(DynamicArray, CopyKeepsTheLabelAndAllocatesExactly)
{
    dynamic_array<int> original(kMemAnimation);
    for (int value : {1, 2, 3})
        original.push_back(value); // capacity 4
    dynamic_array<int> copy(original);
    EXPECT_EQ(kMemAnimation, copy.get_label());
    EXPECT_EQ(3u, copy.capacity());
    EXPECT_NE(original.data(), copy.data());
    EXPECT_EQ(Elements(original), Elements(copy));
}

TEST(DynamicArray, CopyOfExternalViewOwnsItsElements)
{
    int external[2] = {4, 5};
    dynamic_array<int> view;
    view.assign_external(external, external + 2);
    dynamic_array<int> copy(view);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_NE(external, copy.data());
    EXPECT_EQ((std::vector<int>{4, 5}), Elements(copy));
}

TEST(DynamicArray, MoveTakesBufferAndLabel)
{
    dynamic_array<int> source(kMemAudio);
    source.push_back(3);
    int* buffer = source.data();
    dynamic_array<int> moved(std::move(source));
    EXPECT_EQ(buffer, moved.data());
    EXPECT_EQ(kMemAudio, moved.get_label());
    EXPECT_EQ(0u, source.size());
    EXPECT_EQ(nullptr, source.data());
}

TEST(DynamicArray, ClearKeepsTheBufferAndClearDeallocFreesIt)
{
    dynamic_array<int> array;
    array.resize_initialized(10, 1);
    array.clear();
    EXPECT_EQ(0u, array.size());
    EXPECT_EQ(10u, array.capacity());
    array.clear_dealloc();
    EXPECT_EQ(0u, array.capacity());
    EXPECT_EQ(nullptr, array.data());
}
