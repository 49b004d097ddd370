#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/BitVector.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/TempAllocation.h"

static_assert(std::is_same_v<LabelledString::allocator_type, StlAllocator<char, kMemString, 16>>);
static_assert(std::is_same_v<TempString::allocator_type, StlAllocator<char, kMemTempAlloc, 16>>);

TEST(BitVector, StartsClearAndSetsSingleBits)
{
    BitVector bits(321 * 321, kMemBaseObject);
    EXPECT_EQ(321u * 321u, bits.GetBitCount());
    EXPECT_EQ((321u * 321u + 31) / 32, bits.GetWordCount());
    EXPECT_EQ(kMemBaseObject, bits.GetLabel());
    for (uint32_t bit = 0; bit < bits.GetBitCount(); bit += 97)
        EXPECT_FALSE(bits.Test(bit));

    bits.Set(0);
    bits.Set(33);
    bits.Set(321 * 321 - 1);
    EXPECT_TRUE(bits.Test(0));
    EXPECT_FALSE(bits.Test(1));
    EXPECT_TRUE(bits.Test(33));
    EXPECT_EQ(1u, bits.GetWords()[0]);
    EXPECT_EQ(2u, bits.GetWords()[1]); // bit 33 is bit 1 of word 1
    EXPECT_TRUE(bits.Test(321 * 321 - 1));
    bits.Clear(33);
    EXPECT_FALSE(bits.Test(33));
    bits.ClearAll();
    EXPECT_FALSE(bits.Test(0));
}

TEST(BitVector, EmptyVectorHasNoWords)
{
    BitVector bits(kMemBaseObject);
    EXPECT_EQ(nullptr, bits.GetWords());
    EXPECT_EQ(0u, bits.GetWordCount());
    bits.Resize(1);
    EXPECT_EQ(1u, bits.GetWordCount());
    bits.Resize(0);
    EXPECT_EQ(nullptr, bits.GetWords());
}

TEST(TempAllocation, HoldsWritableMemoryForItsScope)
{
    TempAllocation<int32_t> numbers(1000);
    ASSERT_NE(nullptr, numbers.get());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(numbers.get()) % alignof(int32_t));
    for (int index = 0; index < 1000; ++index)
        numbers[index] = index;
    EXPECT_EQ(999, numbers[999]);

    TempAllocation<int32_t> nothing(0);
    EXPECT_EQ(nullptr, nothing.get());
}

TEST(LabelledString, LongTextRoundTripsThroughTheStandardString)
{
    const std::string text(200, 'x'); // past the short-string form: allocates under the label
    LabelledString labelled{std::string_view(text)};
    labelled += "tail";
    EXPECT_EQ(text + "tail", ToStdString(labelled));

    TempString temporary{std::string_view(text)};
    EXPECT_EQ(text, ToStdString(temporary));
}
