/*
 * Checks the sprite's bounds arithmetic, the defaults of new objects, copying, and reading a
 * sprite stored with extra fields. Each test creates its objects through MakeObject, which records
 * them in a list that the test walks at its end to destroy them. The wider stored form comes from
 * a plain struct that is written with StoreValue and read back into a real Sprite by the matching
 * read.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Sprites/SpriteRenderer.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
// A sprite as the whole graphics layer stores it: more fields around the ones the least form keeps.
struct StoredWholeSprite
{
    LabelledString m_Name;
    Rectf m_Rect;
    Vector2f m_Offset;
    // Sits between two fields the sprite keeps, so a read by position would take border data for
    // the scale; matching by name gets past it.
    Vector4f m_Border;
    float m_PixelsToUnits = 0;
    uint32_t m_Extrude = 0;
    dynamic_array<int32_t> m_RD{kMemDefault};

    // The stored type name is that of the real class, so the data presents itself as a sprite.
    static const char* GetTypeString() { return "Sprite"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Rect);
        TRANSFER(m_Offset);
        TRANSFER(m_Border);
        TRANSFER(m_PixelsToUnits);
        TRANSFER(m_Extrude);
        TRANSFER(m_RD);
    }
};

// T must be the class registered under T::kClassID, because the static_cast does no check. The
// object stays alive until the caller destroys the entries of made.
template<class T>
T& MakeObject(std::vector<Object*>& made)
{
    T* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return *object;
}
} // namespace

TEST(Sprite, BoundsCentreOnThePivotLessTheOffsetInUnits)
{
    struct Row
    {
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        float x;
        float y;
        Vector3f center;
        Vector3f extent;
    };
    // In the third row 16 / 32 moves the centre by 0.5, from x 3 to 2.5, and 64 / 32 / 2 gives the
    // extent 1. The second row's origin (5, 5) must leave the bounds unchanged.
    const Row rows[] = {
        {Rectf(0, 0, 200, 100), Vector2f::zero, 100.0f, 0.0f, 0.0f, Vector3f(0, 0, 0), Vector3f(1.0f, 0.5f, 0.1f)},
        {Rectf(5, 5, 200, 100), Vector2f(50, -25), 100.0f, 0.0f, 0.0f, Vector3f(-0.5f, 0.25f, 0), Vector3f(1.0f, 0.5f, 0.1f)},
        {Rectf(0, 0, 64, 32), Vector2f(16, 0), 32.0f, 3.0f, -1.0f, Vector3f(2.5f, -1.0f, 0), Vector3f(1.0f, 0.5f, 0.1f)},
        // A negative size still gives a positive extent.
        {Rectf(0, 0, -40, 20), Vector2f::zero, 10.0f, 0.0f, 0.0f, Vector3f(0, 0, 0), Vector3f(2.0f, 1.0f, 0.1f)},
    };
    std::vector<Object*> made;
    for (const Row& row : rows)
    {
        Sprite& sprite = MakeObject<Sprite>(made);
        sprite.SetRect(row.rect);
        sprite.SetOffset(row.offset);
        sprite.SetPixelsToUnits(row.pixelsToUnits);
        const AABB bounds = sprite.GetBounds(row.x, row.y);
        EXPECT_EQ(bounds.GetCenter(), row.center) << row.rect.width << " at " << row.x << "," << row.y;
        EXPECT_EQ(bounds.GetExtent(), row.extent) << row.rect.width;
    }
    // A failed EXPECT does not end the test, so this loop still runs after a mismatch.
    for (Object* object : made)
        DestroyObject(object);
}

TEST(Sprite, ANewSpriteHasOneHundredPixelsPerUnitAndNoRectangle)
{
    std::vector<Object*> made;
    Sprite& sprite = MakeObject<Sprite>(made);
    EXPECT_EQ(sprite.GetPixelsToUnits(), 100.0f);
    EXPECT_EQ(sprite.GetRect().width, 0.0f);
    EXPECT_EQ(sprite.GetOffset(), Vector2f::zero);
    SpriteRenderer& renderer = MakeObject<SpriteRenderer>(made);
    EXPECT_TRUE(renderer.GetSprite().IsNull());
    for (Object* object : made)
        DestroyObject(object);
}

TEST(Sprite, TheStoredFieldsRoundTripAndAreReadFromAWholeSprite)
{
    RegisterMatchingReadTables();
    std::vector<Object*> made;
    Sprite& source = MakeObject<Sprite>(made);
    source.SetName("hero");
    source.SetRect(Rectf(1, 2, 30, 40));
    source.SetOffset(Vector2f(3, 4));
    source.SetPixelsToUnits(16.0f);
    Sprite& copy = MakeObject<Sprite>(made);
    // The copy starts with the defaults, so values that differ from them, such as 16 instead of
    // 100, show that the transfer carried them.
    CopyObjectFields(source, copy);
    EXPECT_STREQ(copy.GetName(), "hero");
    EXPECT_EQ(copy.GetRect().height, 40.0f);
    EXPECT_EQ(copy.GetOffset(), Vector2f(3, 4));
    EXPECT_EQ(copy.GetPixelsToUnits(), 16.0f);

    StoredWholeSprite whole;
    whole.m_Name = "atlas";
    whole.m_Rect = Rectf(8, 16, 64, 32);
    whole.m_Offset = Vector2f(-2, 6);
    whole.m_Border = Vector4f(1, 1, 1, 1);
    whole.m_PixelsToUnits = 32.0f;
    whole.m_Extrude = 7;
    // A non-empty array after the last kept field gives the read real data to skip.
    whole.m_RD.push_back(99);
    const StoredData stored = StoreValue(whole);
    Sprite& read = MakeObject<Sprite>(made);
    MemoryCacheReader reader(stored.bytes.data(), stored.bytes.size());
    ReadObjectWithMatchingRead(read, stored.tree.Root(), reader, 0, stored.bytes.size(), 0);
    EXPECT_STREQ(read.GetName(), "atlas");
    EXPECT_EQ(read.GetRect().x, 8.0f);
    EXPECT_EQ(read.GetRect().width, 64.0f);
    EXPECT_EQ(read.GetOffset(), Vector2f(-2, 6));
    EXPECT_EQ(read.GetPixelsToUnits(), 32.0f);
    for (Object* object : made)
        DestroyObject(object);
}

TEST(SpriteRenderer, StoresItsSpriteReference)
{
    std::vector<Object*> made;
    Sprite& sprite = MakeObject<Sprite>(made);
    SpriteRenderer& renderer = MakeObject<SpriteRenderer>(made);
    renderer.SetSprite(PPtr<Sprite>(&sprite));
    TypeTree tree;
    BuildTypeTreeOfObject(renderer, tree, 0);
    bool found = false;
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Name and type must match on the same node; the type string is the one PPtrTypeName
        // composes from the pointee class.
        found = found || (std::string(node.Name()) == "m_Sprite" && std::string(node.Type()) == "PPtr<Sprite>");
    }
    EXPECT_TRUE(found);
    SpriteRenderer& copy = MakeObject<SpriteRenderer>(made);
    CopyObjectFields(renderer, copy);
    // Comparing IDs is enough: the reference is one instance ID, and the copy must refer to the
    // same sprite, not to a duplicate.
    EXPECT_EQ(copy.GetSprite().GetInstanceID(), sprite.GetInstanceID());
    for (Object* object : made)
        DestroyObject(object);
}
