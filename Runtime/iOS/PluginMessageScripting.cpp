/*
 * Converts a plug-in argument into a managed value and sends it with the method name to a game
 * object's scripts. The static receiver is put in place by InstallPluginMessageScripting, and
 * queue delivery then calls it for each message whose target can receive. The converter calls
 * itself for array elements and tracks its depth in one unguarded global, so it must not run on
 * two threads at once.
 */
#include "Runtime/iOS/PluginMessageScripting.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/SendMessage.h"

namespace
{
// Engine-wide, as arrays may reach the converter again through nested arguments.
int g_PluginArgumentNesting = 0;

ScriptingClassPtr PluginCorlibClass(const char* name) { return GetScriptingClassFromName(GetScriptingCorlibImage(), "System", name); }

class ScriptingPluginMessageReceiver : public IPluginMessageReceiver
{
public:
    bool SendToScripts(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument) override
    {
        // Checked before the conversion, because boxing values and creating strings or arrays
        // needs a running managed runtime.
        if (!IsScriptingRuntimeRunning())
            return false;
        return SendMessageToScriptsString(target, methodName, PluginMessageArgToManaged(argument));
    }
};

ScriptingPluginMessageReceiver g_PluginMessageScripting;
}

ScriptingObjectPtr PluginMessageArgToManaged(const PluginMessageArgument& argument)
{
    // The counter is 0 for the outermost value, so ten levels convert and the eleventh becomes
    // null, the same limit as in the queue's conversion. This return comes before the scope object
    // exists, so the counter stays balanced.
    if (g_PluginArgumentNesting >= kPluginMessageMaxArgumentDepth)
        return nullptr;
    struct NestingScope
    {
        NestingScope() { ++g_PluginArgumentNesting; }
        // Lowers the counter on every way out of the switch, including the returns inside the
        // cases.
        ~NestingScope() { --g_PluginArgumentNesting; }
    } nesting;
    switch (argument.kind)
    {
        case PluginMessageArgument::kInt:
            return BoxScriptingValue(PluginCorlibClass("Int32"), &argument.intValue);
        case PluginMessageArgument::kFloat:
            return BoxScriptingValue(PluginCorlibClass("Single"), &argument.floatValue);
        case PluginMessageArgument::kString:
            return NewScriptingStringFromBytes(argument.text.data(), int(argument.text.size()));
        case PluginMessageArgument::kArray:
        {
            const int count = int(argument.elements.size());
            // The element type is Object so that boxed numbers, strings, nested arrays and nulls
            // can share one array.
            ScriptingArrayPtr array = NewScriptingArray(PluginCorlibClass("Object"), count);
            for (int i = 0; i < count; ++i)
                SetScriptingArrayObjectElement(array, i, PluginMessageArgToManaged(argument.elements[size_t(i)]));
            return array;
        }
        default:
            return nullptr;
    }
}

void InstallPluginMessageScripting() { InstallPluginMessageReceiver(&g_PluginMessageScripting); }

void RemovePluginMessageScripting() { InstallPluginMessageReceiver(nullptr); }
