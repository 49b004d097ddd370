/*
 * Checks the lookup of transforms by path and the building of path strings, on one small hierarchy
 * that is built afresh for each test. SetUp creates the parents before their children, switches
 * off the first of two children with the same name and then activates the root. The tests compare
 * the returned pointers with the fixture's fields, so a match of the right name on the wrong
 * transform still fails. The last test measures how deeply a path may nest before the search gives
 * up.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/Transform/Tests/TransformSceneFixture.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"

class TransformPathTest : public TransformSceneTest
{
protected:
    // Robot / Arm (inactive) / Hand, Robot / Arm / Claw, Robot / Leg / Foot
    void SetUp() override
    {
        TransformSceneTest::SetUp();
        robot = &Make("Robot", nullptr, false);
        firstArm = &Make("Arm", robot, false);
        hand = &Make("Hand", firstArm, false);
        // Made after the other arm of the same name: the plain "Arm" row expects the earlier of
        // the two.
        secondArm = &Make("Arm", robot, false);
        claw = &Make("Claw", secondArm, false);
        leg = &Make("Leg", robot, false);
        foot = &Make("Foot", leg, false);
        // Cleared before the root is activated, so this arm and its hand stay inactive while the
        // second arm becomes active. The active-only rows depend on that difference.
        firstArm->GetGameObject().SetSelfActiveInternal(false);
        SceneBuilder::Activate(robot->GetGameObject());
    }

public:
    // Public because the table below forms pointers such as &TransformPathTest::robot inside a
    // class that TEST_F derives, and C++ does not let a derived class name a protected member that
    // way.
    Transform* robot = nullptr;
    Transform* firstArm = nullptr;
    Transform* hand = nullptr;
    Transform* secondArm = nullptr;
    Transform* claw = nullptr;
    Transform* leg = nullptr;
    Transform* foot = nullptr;
};

TEST_F(TransformPathTest, RelativeLookup)
{
    const struct
    {
        const char* path;
        bool activeOnly;
        Transform* TransformPathTest::*expected; // null member: no result
        Transform* TransformPathTest::*start;
    } rows[] = {
        {"", false, &TransformPathTest::robot, &TransformPathTest::robot},
        {"Leg", false, &TransformPathTest::leg, &TransformPathTest::robot},
        {"Leg/Foot", false, &TransformPathTest::foot, &TransformPathTest::robot},
        {"Leg/Foot/", false, &TransformPathTest::foot, &TransformPathTest::robot},
        // Two children named Arm: the first below which the rest matches.
        {"Arm/Claw", false, &TransformPathTest::claw, &TransformPathTest::robot},
        {"Arm/Hand", false, &TransformPathTest::hand, &TransformPathTest::robot},
        {"Arm", false, &TransformPathTest::firstArm, &TransformPathTest::robot},
        // The inactive first arm is skipped at the first level when asked.
        {"Arm", true, &TransformPathTest::secondArm, &TransformPathTest::robot},
        {"Arm/Hand", true, nullptr, &TransformPathTest::robot},
        {"leg", false, nullptr, &TransformPathTest::robot},
        {"Le", false, nullptr, &TransformPathTest::robot},
        {"Legs", false, nullptr, &TransformPathTest::robot},
        {"..", false, &TransformPathTest::leg, &TransformPathTest::foot},
        {"..", false, nullptr, &TransformPathTest::robot},
        {"../../Arm/Claw", false, &TransformPathTest::claw, &TransformPathTest::foot},
        {"../Foot", false, nullptr, &TransformPathTest::robot},
        {"..Foot", false, nullptr, &TransformPathTest::leg},
    };
    for (const auto& row : rows)
    {
        // Tested for null first, since applying a null member pointer is undefined.
        Transform* expected = row.expected != nullptr ? this->*row.expected : nullptr;
        // For "../../Arm/Claw" the search climbs from foot through leg to robot, finds no Claw
        // below the first arm and goes on to the second.
        EXPECT_EQ(FindRelativeTransformWithPath(*(this->*row.start), row.path, row.activeOnly), expected)
            << "\"" << row.path << "\" activeOnly " << row.activeOnly;
    }
}

TEST_F(TransformPathTest, AbsoluteAndActiveRootLookup)
{
    EXPECT_EQ(FindActiveTransformByPath("/Robot"), robot);
    EXPECT_EQ(FindActiveTransformByPath("Robot/Leg/Foot"), foot);
    EXPECT_EQ(FindActiveTransformByPath("/Robot/Arm"), secondArm); // the inactive arm is not searched
    EXPECT_EQ(FindActiveTransformByPath("Leg"), leg);              // relative: any active object's name
    EXPECT_EQ(FindActiveTransformByPath("/Leg"), nullptr);         // absolute: roots only
    EXPECT_EQ(FindActiveTransformByPath("/"), nullptr);
    EXPECT_EQ(FindActiveTransformByPath(""), nullptr);
    EXPECT_EQ(FindActiveTransformByPath("Nobody"), nullptr);
    // A leading slash makes even the relative lookup start at the roots: foot has no children, yet
    // leg is found.
    EXPECT_EQ(FindRelativeTransformWithPath(*foot, "/Robot/Leg", false), leg);
}

TEST_F(TransformPathTest, PathOfNames)
{
    // The name of the second argument is left out of the path, while null climbs to the top and
    // includes the root's name.
    EXPECT_EQ(GetTransformPath(*foot, robot), "Leg/Foot");
    EXPECT_EQ(GetTransformPath(*foot, nullptr), "Robot/Leg/Foot");
    EXPECT_EQ(GetTransformPath(*robot, robot), "");
    EXPECT_EQ(GetTransformPath(*foot, claw), "Robot/Leg/Foot"); // not an ancestor: from the top
}

TEST_F(TransformPathTest, DeepNestingGivesUpBeyondTwoThousandLevels)
{
    // Every segment of "Leg/../" nests one level deeper.
    auto backAndForth = [](int repetitions) {
        std::string path;
        // Each repetition goes down to leg and back to the start, so the path is valid at any
        // length and only its depth can make the lookup fail. It adds two segments: 990
        // repetitions and the final name make 2 * 990 + 1 = 1981.
        for (int i = 0; i < repetitions; ++i)
            path += "Leg/../";
        return path + "Leg";
    };
    EXPECT_EQ(FindRelativeTransformWithPath(*robot, backAndForth(990).c_str(), false), leg);   // 1981 levels
    EXPECT_EQ(FindRelativeTransformWithPath(*robot, backAndForth(1000).c_str(), false), nullptr); // 2001 levels
    // The guard is released again afterwards.
    EXPECT_EQ(FindRelativeTransformWithPath(*robot, "Leg", false), leg);
}
