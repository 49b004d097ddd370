#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Physics/Vehicles/VehicleManager.h"
#include "Runtime/Physics/Vehicles/WheelOwner.h"

namespace
{
// A wheel for tests: its sizes as a wheel component would keep them, centred at a point of the
// car's game object.
class TestWheel : public PhysicsWheelOwner
{
public:
    TestWheel(int index, GameObject& car, const Vector3f& localCentre) : m_Index(index), m_Car(car), m_LocalCentre(localCentre) {}
    int GetWheelIndex() const override { return m_Index; }
    float GetRadius() const override { return 0.4f; }
    float GetSuspensionDistance() const override { return 0.3f; }
    float GetForceAppPointDistance() const override { return 0.0f; }
    float GetSuspensionTargetPosition() const override { return 0.5f; }
    Vector3f GetWorldCenter() const override { return m_Car.GetTransformComponent()->GetPosition() + m_LocalCentre; }
    Vector3f GetLossyScale() const override { return Vector3f(1, 1, 1); }
    void CleanupWheel() override { ++cleanups; }
    void RecreateWheelIgnoringBody(const Rigidbody&) override { ++recreations; }
    int cleanups = 0, recreations = 0;

private:
    int m_Index;
    GameObject& m_Car;
    Vector3f m_LocalCentre;
};

class WheelVehicleTest : public PhysicsSceneTest
{
protected:
    // The kit scene lives for the process: its vehicle state starts as a new scene's would, whatever
    // an earlier test grew the ray buffer to.
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        CreateVehicleState(*GetPhysicsScene());
    }
    void TearDown() override
    {
        ReleaseVehicle();
        Manager().SetIgnoreLayerCollision(8, 9, false);
        PhysicsSceneTest::TearDown();
    }

    // A 1,000 kg car with a box chassis on layer 8 and four wheels at its corners, its kit vehicle
    // listed with the manager; the ground a wide box under it.
    void MakeCar(float height = 0.6f)
    {
        m_Ground = &MakeBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(50, 1, 50));
        GameObject& car = MakeObject("Car", Vector3f(0, height, 0));
        car.SetLayer(8);
        m_Body = &Add<Rigidbody>(car);
        m_Chassis = &Add<BoxCollider>(car);
        m_Chassis->SetSize(Vector3f(2, 0.5f, 4));
        m_Body->SetMass(1000.0f);
        m_Vehicle = physx::PxVehicleNoDrive::allocate(4);
        physx::PxVehicleWheelsSimData& data = m_Vehicle->mWheelsSimData;
        const Vector3f corners[4] = {{-1, -0.3f, 1.5f}, {1, -0.3f, 1.5f}, {-1, -0.3f, -1.5f}, {1, -0.3f, -1.5f}};
        // The wheels' ray words: the car's layer and a wheel collider (the chassis stands in).
        physx::PxFilterData words = m_Chassis->GetShape()->getQueryFilterData();
        words.word2 = 0;
        for (uint32_t w = 0; w < 4; ++w)
        {
            physx::PxVehicleWheelData wheel;
            wheel.mRadius = 0.4f;
            data.setWheelData(w, wheel);
            physx::PxVehicleSuspensionData suspension;
            suspension.mSpringStrength = 35000.0f;
            suspension.mSpringDamperRate = 4500.0f;
            data.setSuspensionData(w, suspension);
            data.setSceneQueryFilterData(w, words);
            m_Wheels.push_back(std::make_unique<TestWheel>(int(w), car, corners[w]));
            m_Body->AddWheel(*m_Wheels.back());
        }
        m_Vehicle->setup(GetPhysicsSDK(), m_Body->GetActor(), data);
        m_Index = AddVehicle(*m_Vehicle, m_Results, 4);
        m_Body->SetVehicle(m_Vehicle, m_Index);
        m_Body->UpdateSprungMasses(m_Body->GetMass());
    }
    void ReleaseVehicle()
    {
        if (m_Vehicle == nullptr)
            return;
        RemoveVehicle(m_Index);
        m_Body->SetVehicle(nullptr, -1);
        m_Vehicle->release();
        m_Vehicle = nullptr;
    }

    BoxCollider* m_Ground = nullptr;
    BoxCollider* m_Chassis = nullptr;
    Rigidbody* m_Body = nullptr;
    physx::PxVehicleNoDrive* m_Vehicle = nullptr;
    int32_t m_Index = -1;
    physx::PxWheelQueryResult m_Results[4];
    std::vector<std::unique_ptr<TestWheel>> m_Wheels;
};

TEST_F(WheelVehicleTest, TheSceneBringsTheRayBufferAndAListedVehicleIsDirtyUntilTheStepMarksItsWords)
{
    EXPECT_EQ(GetVehicleRaycastCapacity(), 128u);
    MakeCar();
    EXPECT_EQ(GetTotalWheelCount(), 4u);
    EXPECT_EQ(GetDirtyVehicleCount(), 1u);
    m_Body->MarkVehicleDirty();
    EXPECT_EQ(GetDirtyVehicleCount(), 1u) << "listed once";
    Step();
    EXPECT_EQ(GetDirtyVehicleCount(), 0u);
    EXPECT_EQ(m_Chassis->GetShape()->getQueryFilterData().word2 >> 16, uint32_t(m_Index + 1));
    EXPECT_EQ(m_Vehicle->mWheelsSimData.getSceneQueryFilterData(2).word2 >> 16, uint32_t(m_Index + 1));
    EXPECT_EQ(m_Chassis->GetShape()->getQueryFilterData().word2 & 0xFFFFu, 0u) << "the low half is kept";
    // A collider joining the body marks the vehicle again.
    GameObject& roof = MakeObject("Roof", Vector3f(0, 1.2f, 0), &m_Chassis->GetGameObject());
    Add<BoxCollider>(roof);
    EXPECT_EQ(GetDirtyVehicleCount(), 1u);
}

TEST_F(WheelVehicleTest, WheelRaysSkipTheVehiclesOwnShapesAndTriggersAndStandOnTheGround)
{
    MakeCar();
    // A trigger under the front left wheel, between it and the ground.
    BoxCollider& trigger = MakeBox("Trigger", Vector3f(-1, 0.05f, 1.5f), Vector3f(1, 0.1f, 1));
    trigger.SetIsTrigger(true);
    Step();
    for (int w = 0; w < 4; ++w)
    {
        SCOPED_TRACE(w);
        EXPECT_FALSE(m_Results[w].isInAir);
        EXPECT_EQ(m_Results[w].tireContactShape, m_Ground->GetShape()) << "not the chassis the ray starts in, nor the trigger";
        EXPECT_NEAR(m_Results[w].tireContactPoint.y, 0.0f, 1e-4f);
    }
    // Layers the matrix separates: the ground is not there for the wheels.
    m_Ground->GetGameObject().SetLayer(9);
    Manager().SetIgnoreLayerCollision(8, 9, true);
    Step();
    for (const physx::PxWheelQueryResult& result : m_Results)
        EXPECT_TRUE(result.isInAir);
}

TEST_F(WheelVehicleTest, ADestroyedGroundLeavesTheWheelsInTheAirUntilTheNextUpdate)
{
    MakeCar();
    Step();
    ASSERT_EQ(m_Results[0].tireContactShape, m_Ground->GetShape());
    DestroyObjectImmediate(&m_Ground->GetGameObject(), true);
    for (const physx::PxWheelQueryResult& result : m_Results)
    {
        EXPECT_TRUE(result.isInAir);
        EXPECT_EQ(result.tireContactShape, nullptr);
        EXPECT_EQ(result.tireContactActor, nullptr);
    }
}

TEST_F(WheelVehicleTest, MoreWheelsThanTheBufferHoldsRegrowItFor32More)
{
    MakeCar();
    physx::PxVehicleNoDrive* big = physx::PxVehicleNoDrive::allocate(140);
    std::vector<physx::PxWheelQueryResult> results(140);
    const int32_t index = AddVehicle(*big, results.data(), 140);
    EXPECT_EQ(GetTotalWheelCount(), 144u);
    EXPECT_EQ(GetVehicleRaycastCapacity(), 128u) << "until the next fixed step";
    Step();
    EXPECT_EQ(GetVehicleRaycastCapacity(), 144u + 32u);
    EXPECT_FALSE(m_Results[0].isInAir) << "the listed car still stands";
    RemoveVehicle(index);
    big->release();
    EXPECT_EQ(GetTotalWheelCount(), 4u);
}

TEST_F(WheelVehicleTest, SprungMassesBalanceTheCarOrShareItEvenly)
{
    MakeCar();
    const physx::PxVehicleWheelsSimData& data = m_Vehicle->mWheelsSimData;
    float total = 0.0f;
    for (uint32_t w = 0; w < 4; ++w)
    {
        EXPECT_NEAR(data.getSuspensionData(w).mSprungMass, 250.0f, 0.5f) << "a symmetric car";
        total += data.getSuspensionData(w).mSprungMass;
    }
    EXPECT_NEAR(total, 1000.0f, 0.1f);
    // The centre offset: the wheel's centre below the centre of mass, lowered by half the travel.
    const physx::PxVec3 offset = data.getWheelCentreOffset(0);
    EXPECT_NEAR(offset.x, -1.0f, 1e-4f);
    EXPECT_NEAR(offset.y, -0.3f - 0.3f * 0.5f, 1e-4f);
    EXPECT_NEAR(offset.z, 1.5f, 1e-4f);
    EXPECT_NEAR(data.getSuspForceAppPointOffset(0).y, offset.y - 0.4f, 1e-4f);

    // Every wheel ahead of the centre of mass cannot balance it: the mass is shared evenly.
    m_Wheels.clear();
    const Vector3f ahead[4] = {{-1, -0.3f, 1.5f}, {1, -0.3f, 1.5f}, {-1, -0.3f, 3.0f}, {1, -0.3f, 3.0f}};
    for (PhysicsWheelOwner* wheel : std::vector<PhysicsWheelOwner*>(m_Body->GetWheels().begin(), m_Body->GetWheels().end()))
        m_Body->RemoveWheel(*wheel);
    for (int w = 0; w < 4; ++w)
    {
        m_Wheels.push_back(std::make_unique<TestWheel>(w, m_Chassis->GetGameObject(), ahead[w]));
        m_Body->AddWheel(*m_Wheels.back());
    }
    m_Body->SetMass(800.0f);
    for (uint32_t w = 0; w < 4; ++w)
        EXPECT_FLOAT_EQ(data.getSuspensionData(w).mSprungMass, 200.0f);
}

TEST_F(WheelVehicleTest, TheCarRestsOnItsSuspensionThroughTheFixedSteps)
{
    MakeCar(1.0f);
    Step(200);
    const float height = m_Chassis->GetGameObject().GetTransformComponent()->GetPosition().y;
    EXPECT_GT(height, 0.55f) << "held up by the wheels, not lying on the chassis";
    EXPECT_LT(height, 1.0f);
    for (const physx::PxWheelQueryResult& result : m_Results)
        EXPECT_NEAR(result.suspSpringForce, 250.0f * 9.81f, 300.0f);
    // Releasing the body's actor lets the wheels go, and take their places again when asked.
    ReleaseVehicle();
    m_Body->ReleaseActor(true);
    for (const auto& wheel : m_Wheels)
    {
        EXPECT_EQ(wheel->cleanups, 1);
        EXPECT_EQ(wheel->recreations, 1);
    }
    m_Body->Create(true, nullptr);
    m_Body->ReleaseActor(false);
    EXPECT_EQ(m_Wheels[0]->cleanups, 2);
    EXPECT_EQ(m_Wheels[0]->recreations, 1);
}
} // namespace
