/*
 * These tests check a block that stores properties as a list of descriptions plus one flat array
 * of 32-bit values. Setting a name adds it or overwrites it, but only with the same shape;
 * otherwise one message is logged and the block stays as it was. Further cases cover colour
 * conversion, hashing, equality and blocks that start out on arrays owned by the caller.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
const char kShapeMismatch[] = "The material property is different from already stored property.";

// Makes linear space effective during its lifetime and leaves no source installed afterwards.
struct LinearColorSpace : IEffectiveColorSpace
{
    LinearColorSpace() { SetIEffectiveColorSpace(this); }
    ~LinearColorSpace() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return kLinearColorSpace; }
};
}

TEST(ShaderPropertyBlock, SetsOnAnotherShapeAreRefused)
{
    const float vector[4] = {1, 2, 3, 4};
    struct Case
    {
        const char* what;
        void (*set)(ShaderPropertyBlock&);
    };
    const Case cases[] = {
        {"float on a vector", [](ShaderPropertyBlock& b) { b.SetFloat(1, 9.0f); }},
        {"texture on a vector", [](ShaderPropertyBlock& b) { b.SetTexture(1, 2, 5); }},
        {"component past the columns", [](ShaderPropertyBlock& b) { b.SetVectorComponent(1, 4, 4, 9.0f); }},
        {"component of a new name past the columns", [](ShaderPropertyBlock& b) { b.SetVectorComponent(2, 2, 3, 9.0f); }},
        {"two-column component on a vector", [](ShaderPropertyBlock& b) { b.SetVectorComponent(1, 2, 0, 9.0f); }},
    };
    for (const Case& c : cases)
    {
        ShaderPropertyBlock block;
        block.AddVector(1, vector);
        // Comparing with this copy shows that a refused set changes nothing, including the case
        // where a bad component index comes with a new name, which must not be added.
        const ShaderPropertyBlock before = block;
        LogCapture log;
        c.set(block);
        EXPECT_EQ(log.Count(kShapeMismatch), 1) << c.what;
        EXPECT_TRUE(block == before) << c.what;
    }
}

// Setting one component of a new name creates the whole vector with zeros elsewhere. The final
// count of 6 values is 4 for the vector, 1 for the float and 1 for the texture ID.
TEST(ShaderPropertyBlock, SetsAddOrOverwrite)
{
    ShaderPropertyBlock block;
    block.SetVectorComponent(3, 4, 2, 7.0f);
    const float* created = block.GetVector(3);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created[0], 0.0f);
    EXPECT_EQ(created[2], 7.0f);
    EXPECT_EQ(created[3], 0.0f);
    block.SetFloat(4, 1.5f);
    block.SetFloat(4, 2.5f);
    EXPECT_EQ(*block.GetFloat(4), 2.5f);
    block.SetTexture(5, 4, 99);
    EXPECT_EQ(*block.Find(5, 1, 1), 99u);
    EXPECT_EQ(block.GetProperty(2).textureDimension, 4);
    EXPECT_EQ(block.GetPropertyCount(), 3);
    EXPECT_EQ(block.GetValueCount(), 6);
    // A stored float isn't returned as a vector; the shape must match.
    EXPECT_EQ(block.GetVector(4), nullptr);
}

// Unlike a property sheet, the block converts when a colour is set: 0.5 is stored as about 0.214,
// and GetColor converts it back. Component 3, alpha, is stored as given.
TEST(ShaderPropertyBlock, ColoursConvertInLinearSpace)
{
    LinearColorSpace linear;
    ShaderPropertyBlock block;
    block.SetColorComponent(1, 4, 0, 0.5f);
    block.SetColorComponent(1, 4, 3, 0.5f);
    EXPECT_NEAR(block.GetVector(1)[0], 0.214f, 0.001f);
    EXPECT_EQ(block.GetVector(1)[3], 0.5f);
    float color[4];
    ASSERT_TRUE(block.GetColor(1, color));
    EXPECT_NEAR(color[0], 0.5f, 0.001f);
    EXPECT_EQ(color[3], 0.5f);
    EXPECT_FALSE(block.GetColor(2, color));
}

TEST(ShaderPropertyBlock, HashesAndEquality)
{
    const float vector[4] = {1, 2, 3, 4};
    ShaderPropertyBlock a;
    a.AddVector(10, vector);
    ShaderPropertyBlock b;
    b.AddVector(20, vector);
    // The hash covers the values but not the names, so equal hashes don't prove equal blocks;
    // operator== compares the names too.
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    EXPECT_FALSE(a == b); // same values under other names
    ShaderPropertyBlock c;
    c.AddVector(10, vector);
    EXPECT_TRUE(a == c);
    c.SetVectorComponent(10, 4, 1, 5.0f);
    EXPECT_FALSE(a == c);
    ShaderPropertyBlock empty;
    EXPECT_EQ(empty.ComputeHash(), ShaderPropertyBlock::GetEmptyHash());
    EXPECT_EQ(ShaderPropertyBlock::GetEmptyHash(), MurmurHash2A(nullptr, 0, 0x9747b28cu));
    a.Clear();
    // Clearing must also drop any hash remembered from the old values.
    EXPECT_EQ(a.GetHash(), ShaderPropertyBlock::GetEmptyHash());
}

// The block reads the caller's arrays in place, so they must outlive that use. The first set moves
// it to its own storage and leaves the recorded value, 0x3f800000 or 1.0f, untouched.
TEST(ShaderPropertyBlock, WrapsRecordedArraysUntilChanged)
{
    const ShaderPropertyBlock::Property properties[] = {{7, 1, 1, 0, 1, 0}};
    const uint32_t values[] = {0x3f800000u};
    ShaderPropertyBlock block(properties, 1, values, 1);
    EXPECT_EQ(block.GetValues(), values);
    EXPECT_EQ(*block.GetFloat(7), 1.0f);
    block.SetFloat(7, 2.0f);
    EXPECT_NE(block.GetValues(), values);
    EXPECT_EQ(values[0], 0x3f800000u);
    EXPECT_EQ(*block.GetFloat(7), 2.0f);
}
