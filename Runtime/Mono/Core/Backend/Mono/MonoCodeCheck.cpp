#include "Runtime/Mono/Core/Backend/Mono/MonoBackend.h"
#include <cstring>
#include "Runtime/Core/Foundation/Strings/Format.h"

using namespace MonoBackend;

// The runtime's IL verifier. Its header needs glib's, which the runtime's development package does
// not install; the list it returns is glib's singly linked list, whose layout is fixed.
extern "C"
{
struct MonoVerifyList
{
    void* data;
    MonoVerifyList* next;
};
struct MonoVerifyReport
{
    char* message;
    int status;
};
MonoVerifyList* mono_method_verify(MonoMethod* method, int level);
void mono_free_verify_list(MonoVerifyList* list);
}

namespace
{
// MonoVerifyStatus and its flags. Code whose types do not hold is what is refused (the report for a
// store of a byte into an array of references, which the compiled code would carry out). Invalid
// code, a type or member that cannot be loaded, is left to the runtime, which refuses to compile
// such a method and raises an exception at its call; so is what a method may see of others.
constexpr int kVerifyError = 1;
constexpr int kVerifyNotVerifiable = 8;
constexpr int kVerifySkipVisibility = 64;

// The verifier predates returned references: it reports the tracking of references safe to return,
// which compilers emit in plain code (a temporary reused for the address of a field and of a local),
// as unverifiable. Those reports say nothing about the types of the code.
bool IsReturnedReferenceReport(const char* message)
{
    return std::strstr(message, "ret byref") != nullptr || std::strstr(message, "safe-to-return") != nullptr ||
           std::strstr(message, "Method returns byref") != nullptr;
}

std::string MethodName(MonoMethod* method)
{
    MonoClass* klass = mono_method_get_class(method);
    const char* nameSpace = mono_class_get_namespace(klass);
    return Format("%s%s%s.%s", nameSpace, nameSpace[0] != '\0' ? "." : "", mono_class_get_name(klass),
                  mono_method_get_name(method));
}
} // namespace

std::string MonoBackend::CheckAssemblyCode(MonoImage* image)
{
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_METHOD);
    const int rows = table != nullptr ? mono_table_info_get_rows(table) : 0;
    for (int row = 1; row <= rows; ++row)
    {
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | static_cast<uint32_t>(row), nullptr);
        // The runtime can call no method it cannot load.
        if (method == nullptr)
            continue;
        MonoVerifyList* reports = mono_method_verify(method, kVerifyError | kVerifyNotVerifiable | kVerifySkipVisibility);
        std::string problem;
        for (MonoVerifyList* entry = reports; entry != nullptr && problem.empty(); entry = entry->next)
        {
            const MonoVerifyReport* report = static_cast<const MonoVerifyReport*>(entry->data);
            const char* message = report->message != nullptr ? report->message : "";
            if (report->status == kVerifyNotVerifiable && !IsReturnedReferenceReport(message))
                problem = Format("the code of the method '%s' is ill-typed (%s)", MethodName(method).c_str(), message);
        }
        mono_free_verify_list(reports);
        if (!problem.empty())
            return problem;
    }
    return {};
}
