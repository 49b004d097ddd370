/*
 * Runs tables of C# cases for the scripting API's value types and compares their reports with the
 * empty string. A table is named by class and method, and a failure prints the report itself. Some
 * tests also capture the log, either to show that nothing was written or to check the one entry
 * that was. The layer fixture puts its own tag manager into the global manager slot and gives the
 * old one back afterwards.
 */
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/MathScriptingSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
struct MathCaseTable
{
    const char* className;
    const char* method;
};

class MathScripting : public MathScriptingTest
{
protected:
    static void ExpectAllHold(const std::vector<MathCaseTable>& tables)
    {
        // EXPECT rather than ASSERT: a failing table doesn't keep the later ones from running.
        for (const MathCaseTable& table : tables)
            EXPECT_EQ(RunCases(table.className, table.method), "") << table.className << "." << table.method;
    }
};

TEST_F(MathScripting, VectorsAndScalarFunctions)
{
    ExpectAllHold({
        {"VectorCases", "EqualityIsApproximateAndEqualsExact"},
        {"VectorCases", "HashCodesCombineTheBitPatterns"},
        {"VectorCases", "IndexersTakeTheirFieldsAndRefuseOthers"},
        {"VectorCases", "OperationsOfVector3"},
        {"VectorCases", "SlerpRotatesAndBlendsTheLength"},
        {"VectorCases", "OperationsOfVector2AndVector4"},
        {"VectorCases", "TextFormsGoThroughStringUtility"},
        {"MathfCases", "ScalarFunctions"},
        {"MathfCases", "ApproximatelyScalesItsTolerance"},
        {"MathfCases", "SmoothDampApproachesTheTarget"},
        {"BoneWeightCases", "FieldsEqualityAndHashes"},
    });
}

TEST_F(MathScripting, QuaternionsAndMatrices)
{
    ExpectAllHold({
        {"RotationCases", "QuaternionProductsAndComparisons"},
        {"RotationCases", "RotationConstructors"},
        {"RotationCases", "AxisAngleReadBack"},
        {"RotationCases", "MatrixElementsAndProducts"},
        {"RotationCases", "MatrixInternalCalls"},
        {"RotationCases", "MatrixTextIsRowByRow"},
    });
}

TEST_F(MathScripting, BoundsRectanglesRaysPlanesColoursAndGlyphs)
{
    // Installed before the cases run, since the last check needs the log of the whole run to be
    // empty.
    LogCapture capture;
    ExpectAllHold({
        {"ShapeCases", "BoundsInManagedCode"},
        {"ShapeCases", "BoundsQueriesGoNative"},
        {"ShapeCases", "RectsRaysAndPlanes"},
        {"ShapeCases", "ColoursAndTheirBytes"},
        {"ShapeCases", "LayerMaskValues"},
        {"GlyphCases", "IntegerMetrics"},
        {"GlyphCases", "TextureCorners"},
        {"GradientCases", "Keys"},
        {"HarmonicsCases", "ArithmeticAndLights"},
        {"GizmoCases", "DrawingDoesNothing"},
    });
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(MathScripting, EveryValueTypeCrossesAsItsNativeRecord)
{
    ExpectAllHold({{"Layouts", "EveryValueTypeMatchesItsNativeRecord"}});
}

TEST_F(MathScripting, AZeroLookDirectionLogsAPlainMessage)
{
    LogCapture capture;
    EXPECT_EQ(RunCases("RotationCases", "LookRotationOfNothing"), "");
    // ASSERT, because the next line takes the first entry by reference and needs it to exist.
    ASSERT_EQ(capture.Entries().size(), 1u) << capture.Console();
    const CapturedLogEntry& entry = capture.Entries()[0];
    EXPECT_EQ(entry.message, "Look rotation viewing vector is zero");
    EXPECT_EQ(LogTypeForMode(entry.mode), kLogTypeLog);
    // The entry carries no file name, though it does carry a line number.
    EXPECT_EQ(entry.file, "");
    EXPECT_EQ(entry.line, 78);
}

class LayerNames : public MathScriptingTest
{
protected:
    void SetUp() override
    {
        MathScriptingTest::SetUp();
        // The slot is global, so its earlier occupant is remembered and returned in TearDown.
        m_Previous = GetManagerFromSlot(kTagManagerSlot);
        m_Tags = ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Tags, nullptr);
        m_Tags->Reset();
        SetManagerInSlot(kTagManagerSlot, m_Tags);
    }
    void TearDown() override
    {
        // The slot is restored before the object is destroyed, so it doesn't point at a dead
        // manager in between.
        SetManagerInSlot(kTagManagerSlot, m_Previous);
        DestroyObject(m_Tags);
    }

    TagManager* m_Tags = nullptr;
    GameManager* m_Previous = nullptr;
};

TEST_F(LayerNames, ComeFromTheTagManager)
{
    LogCapture capture;
    EXPECT_EQ(RunCases("LayerCases", "NamesOfLayers"), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(LayerNames, AnIndexOutsideTheLayersLogsAndGivesTheEmptyName)
{
    LogCapture capture;
    // A bad index is logged and not thrown: RunCases would otherwise return text beginning with
    // 'threw'.
    EXPECT_EQ(RunCases("LayerCases", "OutOfBounds"), "");
    ASSERT_EQ(capture.Entries().size(), 1u) << capture.Console();
    EXPECT_EQ(capture.Entries()[0].message, "Layer index out of bounds");
    EXPECT_EQ(LogTypeForMode(capture.Entries()[0].mode), kLogTypeError);
}

TEST_F(LayerNames, WithoutATagManagerNoLayerHasAName)
{
    // An empty slot gives defined answers rather than an exception: the empty name for layer 4 and
    // -1 for 'Water'. CallCases gets no place for a thrown exception here, so a throw would fail
    // the test.
    SetManagerInSlot(kTagManagerSlot, nullptr);
    ScriptingArguments layer;
    layer.AddInt(4);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallCases("LayerCases", "NameOfLayer", layer))), "");
    ScriptingArguments name;
    name.AddString("Water");
    EXPECT_EQ(UnboxInt(CallCases("LayerCases", "LayerOfName", name)), -1);
    // With the manager back, the same argument gives 4, which shows that the -1 came from the
    // missing manager and not from an unknown name.
    SetManagerInSlot(kTagManagerSlot, m_Tags);
    EXPECT_EQ(UnboxInt(CallCases("LayerCases", "LayerOfName", name)), 4);
}
} // namespace
