#include "Runtime/Mono/Tests/ScriptingRuntimeFixture.h"
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// ThreadSanitizer and Mono both take over thread suspension and signal delivery, and the collector
// stops threads by signals, so the runtime does not start in that build. Under AddressSanitizer it
// runs; only Mono's own bookkeeping, kept until exit by design, is left out of the leak report.
#if defined(ORLEN_THREAD_SANITIZER)
constexpr bool kRuntimeRunsInThisBuild = false;
#else
constexpr bool kRuntimeRunsInThisBuild = true;
#endif

ScriptingImagePtr s_TestImage = nullptr;

// Set up once per process by the global environment below.
class ScriptingRuntimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!kRuntimeRunsInThisBuild)
            return;
        // The runtime may look for per-user files; keep it away from the real home folder.
        char homeTemplate[] = "/tmp/orlen-mono-home-XXXXXX";
        if (const char* home = mkdtemp(homeTemplate))
        {
            m_Home = home;
            setenv("HOME", home, 1);
            setenv("XDG_CONFIG_HOME", home, 1);
        }

        // Registered before the runtime exists: installed when it starts.
        RegisterScriptingInternalCall("OrlenTests.NativeCalls::RegisteredBeforeStart",
                                      reinterpret_cast<const void*>(&TestNativeRegisteredBeforeStart));

        const std::string assemblyPath = ORLEN_MONO_TEST_ASSEMBLY_PATH;
        const std::string managedFolder = std::filesystem::path(assemblyPath).parent_path().string();
        // As the app starts it: one argument, the empty string.
        static const char* const kArguments[] = {""};
        InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, kArguments);
        s_TestImage = OpenScriptingAssemblyImage(GetScriptingDomain(), assemblyPath.c_str());
    }

    // The runtime stays up until the process exits: this Mono build's shutdown waits two seconds
    // for threads that never report, which every test process would pay. The shutdown itself is
    // tested in a child process of its own.
    void TearDown() override
    {
        if (!m_Home.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Home, ignored);
        }
    }

private:
    std::string m_Home;
};

[[maybe_unused]] ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);
} // namespace

#if defined(ORLEN_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n";
}
#endif

int TestNativeRegisteredBeforeStart(int a, int b)
{
    return a * 100 + b;
}

void ScriptingBackendTest::SetUp()
{
    if (!kRuntimeRunsInThisBuild)
        GTEST_SKIP() << "embedded Mono does not run under ThreadSanitizer";
    ASSERT_TRUE(RuntimeAvailable()) << "the managed runtime did not start or the test assembly did not open";
}

bool ScriptingBackendTest::RuntimeAvailable()
{
    return IsScriptingRuntimeRunning() && s_TestImage != nullptr;
}

ScriptingImagePtr ScriptingBackendTest::TestImage()
{
    return s_TestImage;
}

ScriptingClassPtr ScriptingBackendTest::TestClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(s_TestImage, "OrlenTests", name);
    EXPECT_NE(klass, nullptr) << "OrlenTests." << name;
    return klass;
}

ScriptingClassPtr ScriptingBackendTest::CorlibClass(const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetScriptingCorlibImage(), nameSpace, name);
    EXPECT_NE(klass, nullptr) << nameSpace << "." << name;
    return klass;
}

ScriptingFieldPtr ScriptingBackendTest::Field(const char* className, const char* fieldName)
{
    ScriptingFieldPtr field = GetScriptingFieldFromName(TestClass(className), fieldName);
    EXPECT_NE(field, nullptr) << className << "." << fieldName;
    return field;
}

ScriptingObjectPtr ScriptingBackendTest::CallStatic(const char* className, const char* methodName, ScriptingArguments& arguments,
                                                    ScriptingExceptionPtr* exception)
{
    ScriptingMethod method = FindScriptingMethod(TestClass(className), methodName, arguments.argumentCount);
    EXPECT_FALSE(method.IsNull()) << className << "::" << methodName;
    if (method.IsNull())
        return nullptr;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, nullptr, arguments, &thrown, 0);
    if (exception != nullptr)
        *exception = thrown;
    else
        EXPECT_EQ(thrown, nullptr) << className << "::" << methodName << " threw " << GetScriptingExceptionMessage(thrown);
    return result;
}

ScriptingObjectPtr ScriptingBackendTest::CallStatic(const char* className, const char* methodName)
{
    ScriptingArguments none;
    return CallStatic(className, methodName, none);
}
