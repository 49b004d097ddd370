/*
 * Puts two questions about a script class to managed helpers taken from the common classes table.
 * Both share one call path, so a missing helper, a null class and a managed exception all end as
 * null, which callers cannot tell from an answer of none.
 */
#include "Runtime/Mono/Core/ScriptingManager/ScriptAttributeQueries.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// Calls a helper taking the class's reflection type; an absent helper or a thrown (and logged)
// exception answers null.
ScriptingObjectPtr CallWithSystemType(ScriptingMethod helper, ScriptingClassPtr klass)
{
    if (helper.IsNull() || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(helper);
    invocation.arguments.AddObject(GetScriptingSystemTypeObject(klass));
    return invocation.Invoke();
}
} // namespace

ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    ScriptingObjectPtr type = CallWithSystemType(GetCommonScriptingClasses().getParentTypeDisallowingMultipleInclusion, klass);
    // The helper answers with a reflection type, which is turned back into a class.
    return type != nullptr ? GetScriptingClassFromSystemType(type) : nullptr;
}

ScriptingArrayPtr GetRequiredComponentTypes(ScriptingClassPtr klass)
{
    // The cast is unchecked and relies on the helper returning an array.
    return static_cast<ScriptingArrayPtr>(CallWithSystemType(GetCommonScriptingClasses().getRequiredComponents, klass));
}
