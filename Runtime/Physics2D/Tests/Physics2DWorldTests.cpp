/*
 * Steps the 2-D world through its manager and checks what comes back to the game objects.
 * FixedUpdate simulates and writes body poses to the transforms, while Update places interpolated
 * bodies between or beyond steps. A velocity set on the component reaches the Box2D body only
 * after the first step, so the expected numbers count one step less. The world itself outlives
 * each test, so TearDown destroys the bodies that a test made.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
// A time manager on a test clock, a dispatch table, and 2-D bodies made for the test.
class Physics2DWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { SceneTestEnvironment::BuildDispatchTable(); }
    void TearDown() override
    {
        // Destroying the game objects also takes their bodies out of the shared world, and the
        // dispatch table is still in place while that happens.
        for (GameObject* gameObject : m_Objects)
            DestroyObjectImmediate(gameObject, true);
        SceneTestEnvironment::DestroyDispatchTable();
    }

    Rigidbody2D& MakeBody(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        // The position is set before the component is added, so the body is created there and not
        // at the origin.
        gameObject->GetTransformComponent()->SetPosition(position);
        m_Objects.push_back(gameObject);
        auto* body = static_cast<Rigidbody2D*>(AddComponentWithRequirements(*gameObject, kClassRigidbody2D, nullptr, nullptr));
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and so
        // work only in void functions.
        EXPECT_NE(body, nullptr);
        EXPECT_NE(body->GetBody(), nullptr) << "an active body is simulated at once";
        return *body;
    }

    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }

    SteppedTimeManager m_Time;
    std::vector<GameObject*> m_Objects;
};

TEST_F(Physics2DWorldTest, TheModuleAndTheHooksStepAnEmptyWorld)
{
    ASSERT_NE(GetIPhysics2D(), nullptr);
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    // Holds only if earlier tests left no body behind in the shared world.
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1) << "the ground body alone";
    EXPECT_EQ(GetPhysics2DGroundBody()->GetType(), b2_staticBody);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // An empty slot would mean that the module never registered its step, so both hooks are
    // checked before they are called.
    ASSERT_NE(hooks.slots[kPhysics2DFixedUpdateHook], nullptr);
    ASSERT_NE(hooks.slots[kPhysics2DUpdateHook], nullptr);
    hooks.Call(kPhysics2DFixedUpdateHook);
    hooks.Call(kPhysics2DUpdateHook);
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}

TEST_F(Physics2DWorldTest, BodiesFallAndTheirTransformsKeepZAndTilt)
{
    Rigidbody2D& body = MakeBody("Stone", Vector3f(1.0f, 5.0f, 3.0f));
    Transform& transform = *body.GetGameObject().GetTransformComponent();
    // A tilt about x stays; the twist about z is the body's.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f));
    body.SetAngularVelocity(1.0f);
    for (int i = 0; i < 10; ++i)
        Manager().FixedUpdate();
    const Vector3f position = transform.GetPosition();
    EXPECT_LT(position.y, 5.0f);
    // Gravity acts along y alone, so x must come back exactly as it was set.
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f) << "2-D bodies leave z alone";
    // A turn about z does not change the z part of this vector, so the part shows the tilt alone:
    // cos(0.5), about 0.878, however far the body has spun.
    const Vector3f up = RotateVectorByQuat(transform.GetRotation(), Vector3f(0, 0, 1));
    EXPECT_NEAR(up.z, std::cos(0.5f), 1e-3f) << "the tilt about x remains";
    // Nine steps of 0.02 s at 1 rad/s give 0.18 rad.
    EXPECT_NEAR(body.GetBody()->GetAngle(), 0.18f, 1e-3f) << "the set velocity reaches the body after the first step: 1 rad/s for 9 steps";
}

TEST_F(Physics2DWorldTest, ABodyWhosePoseIsNoLongerFiniteStartsAgainAtTheOrigin)
{
    Rigidbody2D& body = MakeBody("Broken", Vector3f(4.0f, 4.0f, 0.0f));
    // Written straight to the Box2D body, so that the step itself carries the NaN into the
    // position.
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    Manager().FixedUpdate();
    const Vector3f position = body.GetGameObject().GetTransformComponent()->GetPosition();
    // The body started at (4, 4), so zero here means a reset to the origin and not a return to its
    // last good place.
    EXPECT_FLOAT_EQ(position.x, 0.0f);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    // The velocity has to be cleared as well, or the next step would spoil the new pose again.
    EXPECT_EQ(body.GetBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
}

TEST_F(Physics2DWorldTest, InterpolationBlendsWithAFactorClampedToOneAndExtrapolationRunsAhead)
{
    Rigidbody2D& smooth = MakeBody("Smooth", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& ahead = MakeBody("Ahead", Vector3f(0.0f, 0.0f, 0.0f));
    smooth.SetInterpolation(kInterpolate2D);
    ahead.SetInterpolation(kExtrapolate2D);
    for (Rigidbody2D* body : {&smooth, &ahead})
    {
        // Without gravity the velocity of 1 along x is the only motion, which keeps the expected
        // positions linear.
        body->GetBody()->SetGravityScale(0.0f);
        body->SetVelocity(Vector2f(1.0f, 0.0f));
    }
    Manager().FixedUpdate(); // applies the velocities and links both into the interpolation list
    // The bodies first move in this step, so only now do the previous and current poses differ.
    Manager().FixedUpdate();
    const float current = smooth.GetInterpolationRecord().currentPosition.x;
    const float previous = smooth.GetInterpolationRecord().previousPosition.x;
    // With equal poses any blend factor would give the same position and the check below would
    // prove nothing.
    ASSERT_GT(current, previous);
    const TimeManager& time = m_Time.Get();
    const float elapsed = float(time.GetCurTime() - time.GetFixedTime());
    // The share of a fixed step that has passed since the last one: with 0.005 s gone of 0.02 s it
    // is 0.25, a quarter of the way from previous to current.
    const float factor = std::max(std::min(elapsed / time.GetFixedDeltaTime(), 1.0f), 0.0f);
    Manager().Update();
    EXPECT_NEAR(smooth.GetGameObject().GetTransformComponent()->GetPosition().x, previous + (current - previous) * factor, 1e-5f);
    // Extrapolation starts at the current pose and adds elapsed time times the velocity of 1, so
    // this body is ahead of the last step while the other is behind it.
    EXPECT_NEAR(ahead.GetGameObject().GetTransformComponent()->GetPosition().x,
                ahead.GetInterpolationRecord().currentPosition.x + elapsed * 1.0f, 1e-5f);
    // Much later than the last step: the blend stops at the current pose.
    m_Time.Frame(1.0);
    // No fixed step ran in between, so the recorded poses are unchanged and the clamped factor of
    // 1 gives exactly the current one.
    Manager().Update();
    EXPECT_NEAR(smooth.GetGameObject().GetTransformComponent()->GetPosition().x, current, 1e-5f);
}

TEST_F(Physics2DWorldTest, AnUnloadRebuildsOnlyAnEmptyWorld)
{
    // One body besides the ground body is enough for the world to count as not empty.
    Rigidbody2D& body = MakeBody("Survivor", Vector3f(0.0f, 0.0f, 0.0f));
    b2World* before = GetPhysics2DWorld();
    ResetPhysics2DWorldIfEmpty();
    // Rebuilding here would destroy the b2Body that the component still points to.
    EXPECT_EQ(GetPhysics2DWorld(), before) << "a world with bodies is kept";
    EXPECT_NE(body.GetBody(), nullptr);
}
} // namespace
