/*
 * Puts the test assembly in place of the engine's script assembly for the length of a test and
 * carries script objects through the linear transfers. SetUp saves the common class table and the
 * field services before installing the test versions, and TearDown puts the saved ones back. The
 * helpers are static, so what they share with the services sits at file scope: the bound wrappers,
 * the script image and the MonoScript ID. WriteFields and the two read functions wrap
 * TransferScriptFields in the cursor calls it needs.
 */
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include <map>
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldSpecialTypeStandIns.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"

namespace
{
constexpr const char* kScriptNamespace = "OrlenTests.ScriptFields";
constexpr const char* kEngineNamespace = "OrlenTests.ScriptFields.Engine";

// Wrappers the test bound, by instance ID; they stay reachable through GC handles.
std::map<int, ScriptingGCHandle> s_BoundWrappers;
// Set by SetUp and compared by GetScriptImageIndex, which gives 0 for this image and -1 for
// another one.
ScriptingImagePtr s_ScriptImage = nullptr;
// The engine's table, put back after each test.
CommonScriptingClasses s_EngineCommonClasses;
// The services return this one ID whatever class they are asked about.
int s_MonoScriptInstanceID = 0;
// The engine's services, put back after each test.
IScriptFieldServices* s_EngineServices = nullptr;

// The test image is the one script assembly; wrappers are the ones the test bound.
class TestScriptFieldServices final : public IScriptFieldServices
{
public:
    int GetScriptImageIndex(ScriptingImagePtr image) override { return image == s_ScriptImage ? 0 : -1; }
    // The class and the last argument are ignored: the instance ID alone decides. An ID no test
    // bound gives null, and find is used so that asking does not add an entry.
    ScriptingObjectPtr WrapperForInstanceID(int instanceID, ScriptingClassPtr, uint32_t) override
    {
        auto found = s_BoundWrappers.find(instanceID);
        return found != s_BoundWrappers.end() ? GetScriptingGCHandleTarget(found->second) : nullptr;
    }
    int MonoScriptInstanceIDForClass(ScriptingClassPtr) override { return s_MonoScriptInstanceID; }
};
TestScriptFieldServices s_TestServices;

// Shared by both byte orders; Kind decides whether values are swapped. The cursor has to be set on
// the bytes before the transfer starts, and the bounds result is taken before EndRead closes the
// read.
template<class Kind>
bool ReadWith(ScriptingObjectPtr object, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    MemoryCacheReader reader(bytes);
    Kind transfer(options);
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    TransferScriptFields(transfer, object, GetScriptingObjectClass(object), nullptr);
    const bool inside = !transfer.GetCursor().IsOutOfBounds();
    transfer.GetCursor().EndRead();
    return inside;
}
} // namespace

void ScriptFieldTest::SetUp()
{
    ScriptingBackendTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // checked here before the test image is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    s_ScriptImage = TestImage();
    s_MonoScriptInstanceID = kMonoScriptInstanceID;
    // The table and the services must be saved before they are replaced, or TearDown would put the
    // test versions back.
    s_EngineCommonClasses = GetCommonScriptingClasses();
    SetCommonScriptingClasses(FindCommonScriptingClasses(TestImage(), kEngineNamespace));
    s_EngineServices = GetIScriptFieldServices();
    SetIScriptFieldServices(&s_TestServices);
    RegisterSpecialTypeStandInCalls();
}

void ScriptFieldTest::TearDown()
{
    // The handles keep the wrappers alive, so they are freed one by one first; clearing the map
    // alone would just forget them.
    for (const auto& [instanceID, handle] : s_BoundWrappers)
        FreeScriptingGCHandle(handle);
    s_BoundWrappers.clear();
    ReleaseSpecialTypeStandInNatives();
    SetIScriptFieldServices(s_EngineServices);
    SetCommonScriptingClasses(s_EngineCommonClasses);
}

ScriptingClassPtr ScriptFieldTest::ScriptClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(TestImage(), kScriptNamespace, name);
    EXPECT_NE(klass, nullptr) << kScriptNamespace << "." << name;
    return klass;
}

ScriptingClassPtr ScriptFieldTest::EngineClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(TestImage(), kEngineNamespace, name);
    EXPECT_NE(klass, nullptr) << kEngineNamespace << "." << name;
    return klass;
}

ScriptingObjectPtr ScriptFieldTest::NewScript(const char* name)
{
    // Creating an object does not run its constructor. Without the second call the field
    // initialisers would not have run.
    ScriptingObjectPtr object = NewScriptingObject(ScriptClass(name));
    RunScriptingDefaultConstructor(object);
    return object;
}

ScriptingObjectPtr ScriptFieldTest::CallScriptStatic(const char* className, const char* methodName)
{
    ScriptingMethod method = FindScriptingMethod(ScriptClass(className), methodName, -1);
    EXPECT_FALSE(method.IsNull()) << className << "::" << methodName;
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, nullptr, none, &exception, 0);
    // The message after << is evaluated just when the check fails, so it is not requested for a
    // null exception.
    EXPECT_EQ(exception, nullptr) << GetScriptingExceptionMessage(exception);
    return result;
}

std::string ScriptFieldTest::CallToString(ScriptingObjectPtr object, const char* methodName)
{
    ScriptingMethod method = FindScriptingMethod(GetScriptingObjectClass(object), methodName, 0);
    EXPECT_FALSE(method.IsNull()) << methodName;
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, object, none, &exception, 0);
    EXPECT_EQ(exception, nullptr) << GetScriptingExceptionMessage(exception);
    return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
}

// The constructor is not run here: the wrapper gets an instance ID and nothing else. The handle
// keeps it alive until TearDown, even if no managed object refers to it.
ScriptingObjectPtr ScriptFieldTest::MakeBoundWrapper(const char* engineClassName, int instanceID)
{
    ScriptingObjectPtr wrapper = NewScriptingObject(EngineClass(engineClassName));
    SetInstanceIDOnScriptingWrapper(wrapper, instanceID);
    s_BoundWrappers[instanceID] = NewScriptingGCHandle(wrapper);
    return wrapper;
}

// The name must be a field of the object's class. Its offset counts from the start of the object,
// header included, so it is added to the object pointer as it is.
char* ScriptFieldTest::FieldAddress(ScriptingObjectPtr object, const char* name)
{
    ScriptingFieldPtr field = GetScriptingFieldFromName(GetScriptingObjectClass(object), name);
    EXPECT_NE(field, nullptr) << name;
    return reinterpret_cast<char*>(object) + GetScriptingFieldOffset(field);
}

// The writer appends to bytes through a reference, so the write is ended, and its result checked,
// before the array is returned.
dynamic_array<uint8_t> ScriptFieldTest::WriteFields(ScriptingObjectPtr object, uint32_t options)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    LinearWrite transfer(options);
    transfer.GetCursor().InitWrite(writer);
    TransferScriptFields(transfer, object, GetScriptingObjectClass(object), nullptr);
    EXPECT_TRUE(transfer.GetCursor().EndWrite());
    return bytes;
}

bool ScriptFieldTest::ReadFields(ScriptingObjectPtr object, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    return ReadWith<LinearRead>(object, bytes, options);
}

bool ScriptFieldTest::ReadFieldsSwapped(ScriptingObjectPtr object, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    return ReadWith<LinearReadSwapped>(object, bytes, options);
}

std::vector<std::string> ScriptFieldTest::DescribeCommands(const ScriptFieldCommandList& list)
{
    std::vector<std::string> names;
    for (const ScriptFieldCommand& command : list.commands)
    {
        std::string name = command.isBefore ? "before" : command.isAfter ? "after" : command.info.fieldName;
        // A command named nested that owns two following commands becomes "nested{2}". The list
        // stays flat, so the owned commands come next as entries of their own.
        if (command.childCount > 0)
            name += "{" + std::to_string(command.childCount) + "}";
        names.push_back(name);
    }
    return names;
}
