/*
 * Tests three player services: vertex welding, the building of a script collision from a native
 * record, and the two-sided links of UserList. The welding tests build small arrays, call
 * WeldVertices and compare the vertices, indices and remap it leaves. The collision test reads one
 * record from both sides and expects mirrored answers. The list tests change links from one side,
 * then mostly walk the lists with ExpectConsistent, which follows links to the partner and back.
 */
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Services/ScriptCollision.h"
#include "Runtime/Player/Services/UserList.h"
#include "Runtime/Player/Services/WeldVertices.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Copies into a std::vector because that type compares with == and gtest prints its elements when
// an expectation fails.
template<class T>
std::vector<T> ToVector(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

dynamic_array<Vector3f> Positions(std::initializer_list<Vector3f> positions)
{
    dynamic_array<Vector3f> array(kMemTempAlloc);
    for (const Vector3f& position : positions)
        array.push_back(position);
    return array;
}

dynamic_array<uint16_t> Indices(std::initializer_list<uint16_t> indices)
{
    dynamic_array<uint16_t> array(kMemTempAlloc);
    for (uint16_t index : indices)
        array.push_back(index);
    return array;
}

// Checks both sides of every link.
void ExpectConsistent(const UserList& list)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
    {
        const UserListEntry& entry = list.GetEntry(i);
        if (entry.IsNode())
        {
            EXPECT_EQ(entry.AsNode()->GetList(), &list);
            EXPECT_EQ(entry.AsNode()->GetIndex(), i);
        }
        else
        {
            // backIndex must lead to the partner's entry for this same link, so going there and
            // back has to end at i. A removal that moved an entry without fixing its partner would
            // fail here.
            const UserListEntry& back = entry.AsList()->GetEntry(entry.backIndex);
            EXPECT_EQ(back.partner, &list);
            EXPECT_EQ(back.backIndex, i);
        }
    }
}
} // namespace

// Vertex 2 repeats vertex 0, so only a, b and c remain and c moves from slot 3 to slot 2. The
// remap {0, 1, 0, 2} then turns index 2 into 0 and index 3 into 2.
TEST(WeldVerticesTest, DuplicatesMapOntoTheirFirstOccurrence)
{
    const Vector3f a(1, 2, 3), b(-1, 0, 0.5f), c(4, 4, 4);
    dynamic_array<Vector3f> vertices = Positions({a, b, a, c});
    dynamic_array<uint16_t> indices = Indices({0, 1, 2, 2, 3, 1});
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_TRUE(WeldVertices(vertices, indices, remap));
    // An assertion that stops the test, since the next lines read slots 0 to 2.
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[0].x, a.x);
    EXPECT_EQ(vertices[1].y, b.y);
    EXPECT_EQ(vertices[2].z, c.z);
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t>{0, 1, 0, 2}));
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 1, 0, 0, 2, 1}));
}

// The three equal vertices would weld if the indices were valid, so unchanged sizes show that the
// range check comes before any merging. Index 3 with 3 vertices is the smallest value that is out
// of range.
TEST(WeldVerticesTest, AnIndexPastTheVerticesIsRefusedAndChangesNothing)
{
    const Vector3f a(1, 2, 3);
    dynamic_array<Vector3f> vertices = Positions({a, a, a});
    dynamic_array<uint16_t> indices = Indices({0, 1, 3});
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    LogCapture log;
    EXPECT_FALSE(WeldVertices(vertices, indices, remap));
    EXPECT_EQ(log.Count("Failed welding vertices. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 3"), 1);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 1, 3}));
}

TEST(WeldVerticesTest, DistinctPositionsAndNaNsChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases are five distinct positions, two NaN positions with the same members that still
    // compare unequal, a single vertex, and no vertices at all.
    const struct
    {
        std::vector<Vector3f> positions;
    } cases[] = {
        {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(-0.0f, 1, 1)}},
        {{Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)}},
        {{Vector3f(5, 5, 5)}},
        {{}},
    };
    for (const auto& entry : cases)
    {
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        for (const Vector3f& position : entry.positions)
            vertices.push_back(position);
        // In the case without vertices even index 0 is out of range, so false comes from the range
        // check and remap keeps its initial size of 0. In the other cases index 0 is valid and
        // false means that nothing merged.
        dynamic_array<uint16_t> indices = Indices({0, 0, 0});
        dynamic_array<uint16_t> remap(kMemTempAlloc);
        EXPECT_FALSE(WeldVertices(vertices, indices, remap));
        EXPECT_EQ(vertices.size(), entry.positions.size());
        EXPECT_EQ(remap.size(), entry.positions.size());
        // A run without duplicates still fills remap, with each vertex mapped to itself.
        for (size_t i = 0; i < remap.size(); ++i)
            EXPECT_EQ(remap[i], i);
        EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 0, 0}));
    }
}

namespace
{
// Objects that only need instance IDs.
Object* NewPlainObject()
{
    return CreateObjectOfClass(49, 0, kMemBaseObject, kCreateObjectDefault);
}
} // namespace

TEST(ScriptCollisionTest, TheTwoSidesOfOneRecordAreMirrored)
{
    Object* bodyA = NewPlainObject();
    Object* colliderA = NewPlainObject();
    Object* bodyB = NewPlainObject();
    Object* colliderB = NewPlainObject();
    NativeCollision record;
    record.pairs[0][0] = bodyA;
    record.pairs[0][1] = colliderA;
    // The null goes through to the result: reading the record with side false expects first to be
    // null and second to be colliderB.
    record.pairs[1][0] = nullptr;
    record.pairs[1][1] = colliderB;
    record.impulse = Vector3f(0.5f, 0.25f, 2.0f);
    record.relativeVelocity = Vector3f(1.0f, 0.0f, 0.0f);
    record.contacts.push_back(NativeContact{colliderA, colliderB, Vector3f(1, 2, 3), Vector3f(0, 1, 0)});
    // The missing second collider must come out as instance ID 0: as this collider when side is
    // true, as the other collider when side is false.
    record.contacts.push_back(NativeContact{colliderA, nullptr, Vector3f(4, 5, 6), Vector3f(0, 0, -1)});
    record.contactCount = 2;

    // With side true, first and second come from pairs[0], the velocity keeps its sign and the
    // normals flip. With side false, they come from pairs[1], the velocity flips and the normals
    // stay. The this and other collider IDs swap between the two rows.
    const struct
    {
        bool side;
        float velocityX;
        Object* first;
        Object* second;
        float normalSign;
        int thisIDs[2];
        int otherIDs[2];
    } cases[] = {
        {true, 1.0f, bodyA, colliderA, -1.0f, {colliderB->GetInstanceID(), 0},
         {colliderA->GetInstanceID(), colliderA->GetInstanceID()}},
        {false, -1.0f, nullptr, colliderB, 1.0f, {colliderA->GetInstanceID(), colliderA->GetInstanceID()},
         {colliderB->GetInstanceID(), 0}},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.side);
        record.side = entry.side;
        ScriptCollision collision;
        CreateScriptCollision(record, collision);
        EXPECT_EQ(collision.impulse.z, 2.0f);
        EXPECT_EQ(collision.relativeVelocity.x, entry.velocityX);
        // A negated zero also passes, because -0.0f equals 0.0f.
        EXPECT_EQ(collision.relativeVelocity.y, 0.0f);
        EXPECT_EQ(collision.first, entry.first);
        EXPECT_EQ(collision.second, entry.second);
        ASSERT_EQ(collision.contacts.size(), 2u);
        EXPECT_EQ(collision.contacts[0].point.y, 2.0f);
        EXPECT_EQ(collision.contacts[1].point.z, 6.0f);
        EXPECT_EQ(collision.contacts[0].normal.y, entry.normalSign);
        // The second contact's normal has z = -1 in the record, the opposite sign to the first
        // contact's y = 1, so its expected value is negated: +1 for side true and -1 for side
        // false.
        EXPECT_EQ(collision.contacts[1].normal.z, -entry.normalSign);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(collision.contacts[i].thisColliderInstanceID, entry.thisIDs[i]);
            EXPECT_EQ(collision.contacts[i].otherColliderInstanceID, entry.otherIDs[i]);
        }
    }
    for (Object* object : {bodyA, colliderA, bodyB, colliderB})
        DestroyObject(object);
}

TEST(UserListTest, NodesLinkIntoOneListAndMoveWhenAddedElsewhere)
{
    UserList first(nullptr);
    UserList second(nullptr);
    UserListNode node(nullptr);
    UserListNode other(nullptr);
    first.AddUser(node);
    first.AddUser(other);
    EXPECT_EQ(node.GetList(), &first);
    EXPECT_EQ(other.GetIndex(), 1);
    // AddUser clears the node first, which removes slot 0 of the first list. The entry of other
    // moves from slot 1 into that gap, so its index must drop to 0.
    second.AddUser(node);
    EXPECT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetEntry(0).partner, &other);
    EXPECT_EQ(other.GetIndex(), 0);
    EXPECT_EQ(node.GetList(), &second);
    ExpectConsistent(first);
    ExpectConsistent(second);
    node.Clear();
    EXPECT_FALSE(node.IsLinked());
    EXPECT_EQ(node.GetIndex(), -1);
    EXPECT_EQ(second.GetCount(), 0);
}

// The hub holds a, b and c in slots 0 to 2. Removing slot 1 copies c's entry there, and c's own
// entry must then name slot 1 instead of 2.
TEST(UserListTest, RemovingTheMiddleLinkMovesTheLastAndFixesItsPartner)
{
    // Declared first and so destroyed last: the destructors of b and a still remove slots 1 and 0
    // from the hub, which leaves it empty before its own destructor runs.
    UserList hub(nullptr);
    UserList a(nullptr), b(nullptr), c(nullptr);
    a.AddMutual(hub); // a's entry first, so hub's back indices differ from a, b, c's
    hub.AddMutual(b);
    hub.AddMutual(c);
    ASSERT_EQ(hub.GetCount(), 3);
    hub.RemoveAt(1); // b's link
    ASSERT_EQ(hub.GetCount(), 2);
    EXPECT_EQ(hub.GetEntry(1).partner, &c);
    EXPECT_EQ(c.GetEntry(0).backIndex, 1);
    EXPECT_EQ(b.GetCount(), 1); // RemoveAt is one side only; the other side's owner removes its own
    ExpectConsistent(hub);
    ExpectConsistent(c);
    // A later removal from the partner side finds the moved link.
    c.RemoveAt(0);
    EXPECT_EQ(c.GetCount(), 0);
}

// The list ends up with a partner in slot 0, a node in slot 1 and the bystander in slot 2, so
// Clear meets both kinds of entry. The link between partner and bystander does not involve the
// list and must survive in slot 0 of both.
TEST(UserListTest, ClearUnlinksNodesAndRemovesItselfFromPartnerLists)
{
    UserList list(nullptr);
    UserList partner(nullptr);
    UserList bystander(nullptr);
    UserListNode node(nullptr);
    partner.AddMutual(bystander);
    partner.AddMutual(list);
    list.AddUser(node);
    bystander.AddMutual(list);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // Clear gives the memory back as well, so the capacity drops to zero along with the count.
    EXPECT_EQ(list.GetCapacity(), 0u);
    EXPECT_FALSE(node.IsLinked());
    EXPECT_EQ(partner.GetCount(), 1);
    EXPECT_EQ(partner.GetEntry(0).partner, &bystander);
    EXPECT_EQ(bystander.GetCount(), 1);
    ExpectConsistent(partner);
    ExpectConsistent(bystander);
}
