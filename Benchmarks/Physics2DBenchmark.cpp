// 2-D physics. Step: 500 game objects with a 2-D rigid body and a box collider falling on a
// box-collider floor, 60 fixed steps of the 2-D physics module (the Box2D step, the write-back of
// every awake body to its Transform, the contact dispatch), against the same bodies stepped in a
// bare Box2D world. Contact map: an insert-and-erase mix of 4,000 collider pairs in the 2-D contact
// map against std::unordered_map with the same keys and a hash of the two instance IDs.
#include "Benchmarks/Common/RatioReporter.h"
#include <box2d/box2d.h>
#include <memory>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Contacts/ContactMap2D.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
constexpr int kBodies = 500;
constexpr int kSteps = 60;
// Passed only to the bare Box2D world below; the engine side calls FixedUpdate without a step
// length. Changing this value alone would make the two sides simulate different spans.
constexpr float kStep = 0.02f;
constexpr int kPairs = 4000;

// Rows of 25, spaced 1.2 apart, so the 1 x 1 boxes start with gaps of 0.2. Body 0 is at (-15, 1),
// body 24 at (13.8, 1) and body 499, in the twentieth row, at (13.8, 23.8). Both step benchmarks
// place their bodies with this function, which keeps the scenes alike.
b2Vec2 BodyPosition(int i) { return b2Vec2(float(i % 25) * 1.2f - 15.0f, 1.0f + float(i / 25) * 1.2f); }

// The shape can live on the stack because Box2D clones it in CreateFixture. Density 1 on a 1 x 1
// box gives a mass of 1.
void AddBox(b2Body& body, float halfX, float halfY)
{
    b2PolygonShape box;
    box.SetAsBox(halfX, halfY);
    b2FixtureDef definition;
    definition.shape = &box;
    definition.density = 1.0f;
    body.CreateFixture(&definition);
}

// The benchmark's 2-D shape (the system has no concrete one): one axis-aligned box of half extents
// `half` at the pose's position; the contact map's keys too.
class BenchBoxCollider2D : public Collider2D
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(BenchBoxCollider2D, Collider2D, 61, false)
public:
    BenchBoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    // Read only when CreateFixtures runs, so changing it later leaves existing fixtures alone;
    // StepEngine calls Recreate after widening the floor. The default matches the 0.5 half extents
    // that the peer passes to AddBox.
    b2Vec2 half{0.5f, 0.5f};

protected:
    void CreateFixtures(b2Body& body, const Matrix4x4f& pose) override
    {
        b2PolygonShape box;
        // The pose contributes its position only; the angle is fixed at 0, so a rotated pose would
        // still give an axis-aligned box.
        box.SetAsBox(half.x, half.y, b2Vec2(pose.GetPosition().x, pose.GetPosition().y), 0.0f);
        b2FixtureDef definition;
        definition.shape = &box;
        // Same density as AddBox for dynamic bodies, so engine and peer bodies weigh the same.
        // Box2D ignores the mass of other body types.
        definition.density = body.GetType() == b2_dynamicBody ? 1.0f : 0.0f;
        AddFixture(*body.CreateFixture(&definition));
    }
};

// Process-wide set-up shared by the engine step and both contact map benchmarks. The constructor's
// order counts: the classes are registered before the environment and module are brought up, and
// the colliders, created by class ID, come last.
struct Physics2DBench
{
    Physics2DBench()
    {
        RegisterPhysics2DClasses();
        RegisterRigidbody2DClassCallbacks();
        RegisterClassCallbacks(BenchBoxCollider2D::kClassID, &RegisterObjectClass<BenchBoxCollider2D>, nullptr, nullptr, nullptr);
        EnsureObjectModelTestEnvironment();
        SceneTestEnvironment::BuildDispatchTable({}, &Collider2D::InitializeClass);
        InitializePhysics2DModule();
        Physics2DSettings::InitializeClass();
        time = std::make_unique<SteppedTimeManager>();
        // The bound is inclusive: 4,001 colliders, because pair i joins colliders i and i + 1 and
        // the last pair needs one more. They are created without a game object and serve as map
        // keys.
        for (int i = 0; i <= kPairs; ++i)
            colliders.push_back(static_cast<Collider2D*>(CreateObjectOfClass(BenchBoxCollider2D::kClassID, 0, kMemDefault, kCreateObjectDefault)));
    }
    std::unique_ptr<SteppedTimeManager> time;
    std::vector<Collider2D*> colliders;
};

// Built on the first call, so a run filtered down to the bare Box2D benchmark does not pay for the
// engine's set-up.
Physics2DBench& Bench()
{
    static Physics2DBench bench;
    return bench;
}

// The scene is built anew in each iteration because the previous steps have moved the bodies.
// Creation and destruction happen with the timer paused, leaving the 60 FixedUpdate calls as the
// measured work.
void StepEngine(benchmark::State& state)
{
    Bench();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        GameObject* floor = CreateGameObject("Floor", "Transform", nullptr);
        // Centred at y = -0.5 with a half height of 0.5, the floor has its top at y = 0, half a
        // unit below the lowest boxes.
        floor->GetTransformComponent()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        auto* floorBox = static_cast<BenchBoxCollider2D*>(AddComponentWithRequirements(*floor, BenchBoxCollider2D::kClassID, nullptr, nullptr));
        floorBox->half = b2Vec2(50.0f, 0.5f);
        floorBox->Recreate();
        objects.push_back(floor);
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject* gameObject = CreateGameObject("Body", "Transform", nullptr);
            const b2Vec2 p = BodyPosition(i);
            gameObject->GetTransformComponent()->SetPosition(Vector3f(p.x, p.y, 0.0f));
            // The rigid body is added before the collider, so the collider joins an object that
            // already has one. The floor gets a collider only.
            AddComponentWithRequirements(*gameObject, kClassRigidbody2D, nullptr, nullptr);
            AddComponentWithRequirements(*gameObject, BenchBoxCollider2D::kClassID, nullptr, nullptr);
            objects.push_back(gameObject);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            GetPhysics2DManager()->FixedUpdate();
        state.PauseTiming();
        // The bodies and the floor must go before the next iteration, or its scene would be
        // stepped together with the old one.
        for (GameObject* gameObject : objects)
            DestroyObjectImmediate(gameObject, true);
        // The timer has to run again before the iteration ends, since the next one opens by
        // pausing it.
        state.ResumeTiming();
    }
}

void StepBox2D(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        b2World world(b2Vec2(0.0f, -9.81f));
        b2BodyDef groundDefinition;
        // A default body definition is a static body at the origin, so the floor's offset goes
        // into the shape, giving the same top at y = 0 as the engine's floor.
        b2Body* ground = world.CreateBody(&groundDefinition);
        b2PolygonShape box;
        box.SetAsBox(50.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
        ground->CreateFixture(&box, 0.0f);
        for (int i = 0; i < kBodies; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position = BodyPosition(i);
            AddBox(*world.CreateBody(&definition), 0.5f, 0.5f);
        }
        state.ResumeTiming();
        // Eight velocity and three position iterations a step. 60 steps of 0.02 s cover 1.2 s,
        // while the bottom row needs about 0.32 s to fall its 0.5 units, so the run includes
        // landing and contact as well as free fall.
        for (int step = 0; step < kSteps; ++step)
            world.Step(kStep, 8, 3);
        state.PauseTiming();
        // The world goes with its bodies when the scope ends.
        state.ResumeTiming();
    }
}

// Each round inserts every pair, erases every other one, inserts them again and erases them all.
void ContactMapEngine(benchmark::State& state)
{
    Physics2DBench& bench = Bench();
    std::vector<ColliderPair2D> pairs;
    // Neighbouring colliders are paired, so the 4,000 keys are distinct while an inner collider
    // appears in two of them. Building them outside the loop keeps that cost out of the timing.
    for (int i = 0; i < kPairs; ++i)
        pairs.push_back(ContactMap2D::MakePair(*bench.colliders[size_t(i)], *bench.colliders[size_t(i) + 1]));
    for (auto _ : state)
    {
        // A new map each round, so its growth from empty is timed too. A round makes 4,000
        // inserts, 2,000 erases, 2,000 inserts and 4,000 erases, and ends with the map empty.
        ContactMap2D map;
        for (const ColliderPair2D& pair : pairs)
            ++map.FindOrInsert(pair).touchCount;
        for (size_t i = 0; i < pairs.size(); i += 2)
            map.Erase(pairs[i]);
        for (size_t i = 0; i < pairs.size(); i += 2)
            ++map.FindOrInsert(pairs[i]).touchCount;
        for (const ColliderPair2D& pair : pairs)
            map.Erase(pair);
        benchmark::DoNotOptimize(map.size());
    }
}

// Uses the engine map's own hash function, so the comparison measures the containers and not the
// quality of two hashes.
struct PairHash
{
    size_t operator()(const ColliderPair2D& pair) const { return ContactMap2D::Hash(pair.first->GetInstanceID(), pair.second->GetInstanceID()); }
};

void ContactMapStd(benchmark::State& state)
{
    Physics2DBench& bench = Bench();
    std::vector<ColliderPair2D> pairs;
    for (int i = 0; i < kPairs; ++i)
        pairs.push_back(ContactMap2D::MakePair(*bench.colliders[size_t(i)], *bench.colliders[size_t(i) + 1]));
    for (auto _ : state)
    {
        std::unordered_map<ColliderPair2D, CollisionEvent2D, PairHash> map;
        // operator[] inserts a missing key with a value-initialised event, the counterpart of
        // FindOrInsert. The four loops must mirror those in ContactMapEngine, or the two timings
        // stop being comparable.
        for (const ColliderPair2D& pair : pairs)
            ++map[pair].touchCount;
        for (size_t i = 0; i < pairs.size(); i += 2)
            map.erase(pairs[i]);
        for (size_t i = 0; i < pairs.size(); i += 2)
            ++map[pairs[i]].touchCount;
        for (const ColliderPair2D& pair : pairs)
            map.erase(pair);
        benchmark::DoNotOptimize(map.size());
    }
}
} // namespace

// The two sides of a comparison share the name before the slash and the time unit; keep both equal
// when renaming or adding a pair.
BENCHMARK(StepEngine)->Name("Step2D500x60/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(StepBox2D)->Name("Step2D500x60/Peer:bare Box2D world, same bodies and step")->Unit(benchmark::kMillisecond);
BENCHMARK(ContactMapEngine)->Name("ContactMap2D4000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(ContactMapStd)->Name("ContactMap2D4000/Peer:std::unordered_map, same keys and hash")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
