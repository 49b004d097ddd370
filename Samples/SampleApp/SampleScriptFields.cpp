/*
 * Sets fields on managed script objects by name from native code, and builds on that to attach
 * script behaviours and to wire calls into managed events. A ScriptFields wraps one managed
 * object; its setters return the object itself so they can be chained, and each goes through Find.
 * A failure is printed and remembered in m_Ok while later setters still run, so a caller can check
 * once at the end of a chain. AddPersistentCall uses these setters to fill a new call object, then
 * adds it to the event's list through the managed Add method.
 */
#include "Samples/SampleApp/SampleScriptFields.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
// The managed object standing for an engine object: a behaviour's instance, else its wrapper.
ScriptingObjectPtr ManagedObjectOf(Object* object)
{
    // Null stays null, which lets Reference clear a field and References hold empty elements.
    if (object == nullptr)
        return nullptr;
    if (auto* behaviour = dynamic_cast<MonoBehaviour*>(object))
        return behaviour->GetInstance();
    return GetOrCreateScriptingWrapper(object);
}

// Invokes an instance method with the arguments; false (after printing why) when it is missing or
// raises.
bool InvokeInstanceMethod(ScriptingObjectPtr target, const char* method, ScriptingArguments& arguments, int count)
{
    // The method is matched by name and argument count, not by parameter types. The class comes
    // from the target, so the target must not be null; AddPersistentCall checks its list before
    // calling.
    const ScriptingMethod found = FindScriptingMethod(GetScriptingObjectClass(target), method, count);
    if (found.IsNull())
    {
        PrintfConsole("No method %s on %s\n", method, GetScriptingClassName(GetScriptingObjectClass(target)));
        return false;
    }
    // Stays null unless the managed method throws, so it is the only sign of failure from the
    // call. The method's return value is dropped.
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(found, target, arguments, &exception, 0);
    if (exception != nullptr)
    {
        PrintfConsole("%s raised: %s\n", method, GetScriptingExceptionMessage(exception).c_str());
        return false;
    }
    return true;
}
} // namespace

// A null object is reported once here. The setters then do nothing, and m_Ok stays false.
ScriptFields::ScriptFields(ScriptingObjectPtr object) : m_Object(object), m_Ok(object != nullptr)
{
    if (object == nullptr)
        PrintfConsole("No managed object to set fields on\n");
}

// A behaviour without a managed instance ends up in the null case above.
ScriptFields::ScriptFields(MonoBehaviour& behaviour) : ScriptFields(behaviour.GetInstance()) {}

ScriptingFieldPtr ScriptFields::Find(const char* field)
{
    // Silent, because the constructor has already printed the reason.
    if (m_Object == nullptr)
        return nullptr;
    ScriptingFieldPtr found = GetScriptingFieldFromName(GetScriptingObjectClass(m_Object), field);
    // Nothing here sets m_Ok back to true, so one misspelt name marks the whole chain as failed
    // even when the fields after it are found.
    if (found == nullptr)
    {
        PrintfConsole("No field %s on %s\n", field, GetScriptingClassName(GetScriptingObjectClass(m_Object)));
        m_Ok = false;
    }
    return found;
}

// Value types are passed by address and copied by the field's own size, with no type check here.
// The field must therefore be as wide as an int, as an enum based on int is.
ScriptFields& ScriptFields::Int(const char* field, int value)
{
    if (ScriptingFieldPtr found = Find(field))
        SetScriptingFieldValue(m_Object, found, &value);
    return *this;
}

ScriptFields& ScriptFields::Float(const char* field, float value)
{
    if (ScriptingFieldPtr found = Find(field))
        SetScriptingFieldValue(m_Object, found, &value);
    return *this;
}

ScriptFields& ScriptFields::Bool(const char* field, bool value)
{
    // A managed bool is one byte.
    const uint8_t byte = value ? 1 : 0;
    if (ScriptingFieldPtr found = Find(field))
        SetScriptingFieldValue(m_Object, found, &byte);
    return *this;
}

ScriptFields& ScriptFields::String(const char* field, const std::string& value)
{
    if (ScriptingFieldPtr found = Find(field))
    {
        // The text is passed as a C string, so it ends at the first zero character. A string is a
        // reference type, so the object itself is handed to the setter, not its address.
        ScriptingStringPtr text = NewScriptingString(value.c_str());
        SetScriptingFieldValue(m_Object, found, text);
    }
    return *this;
}

ScriptFields& ScriptFields::Strings(const char* field, const std::vector<std::string>& values)
{
    if (ScriptingFieldPtr found = Find(field))
    {
        ScriptingClassPtr stringClass = GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "String");
        // An empty list gives an array of length zero, not a null field.
        ScriptingArrayPtr array = NewScriptingArray(stringClass, int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            SetScriptingArrayStringElement(array, int(i), NewScriptingString(values[i].c_str()));
        SetScriptingFieldValue(m_Object, found, array);
    }
    return *this;
}

ScriptFields& ScriptFields::Floats(const char* field, std::initializer_list<float> values)
{
    if (ScriptingFieldPtr found = Find(field))
    {
        // An instance size includes the object header, so taking that away leaves the bytes of the
        // struct itself: a struct of three floats leaves 12 and accepts exactly three values. The
        // check matters because setting the field copies the whole struct, and a shorter list
        // would be read past its end.
        ScriptingClassPtr type = GetScriptingClassFromType(GetScriptingFieldType(found));
        if (GetScriptingClassInstanceSize(type) - kScriptingObjectHeaderSize != int(values.size() * sizeof(float)))
        {
            PrintfConsole("Field %s does not hold %d floats\n", field, int(values.size()));
            m_Ok = false;
            return *this;
        }
        std::vector<float> copy(values);
        SetScriptingFieldValue(m_Object, found, copy.data());
    }
    return *this;
}

ScriptFields& ScriptFields::Reference(const char* field, ::Object* object)
{
    if (ScriptingFieldPtr found = Find(field))
    {
        ScriptingObjectPtr managed = ManagedObjectOf(object);
        // Null is a valid value that clears the field. An object that is there but has no managed
        // counterpart is a failure, and the field keeps its old value.
        if (object != nullptr && managed == nullptr)
        {
            PrintfConsole("%s has no managed object for field %s\n", object->GetName(), field);
            m_Ok = false;
            return *this;
        }
        SetScriptingFieldValue(m_Object, found, managed);
    }
    return *this;
}

ScriptFields& ScriptFields::References(const char* field, const std::vector<::Object*>& objects)
{
    if (ScriptingFieldPtr found = Find(field))
    {
        // The element class comes from the field's declared type, so the new array matches the
        // field whatever kind of object it holds.
        ScriptingClassPtr element = GetScriptingTypeClassOrElementClass(GetScriptingFieldType(found));
        ScriptingArrayPtr array = NewScriptingArray(element, int(objects.size()));
        // Unlike Reference, an entry without a managed object becomes a null element and leaves
        // m_Ok as it was.
        for (size_t i = 0; i < objects.size(); ++i)
            SetScriptingArrayObjectElement(array, int(i), ManagedObjectOf(objects[i]));
        SetScriptingFieldValue(m_Object, found, array);
    }
    return *this;
}

ScriptingObjectPtr ScriptFields::Get(const char* field)
{
    // Room for one object reference, so this suits only fields of reference type. Null comes back
    // both for a missing field, which also clears m_Ok, and for a field that holds null.
    ScriptingObjectPtr value = nullptr;
    if (ScriptingFieldPtr found = Find(field))
        GetScriptingFieldValue(m_Object, found, &value);
    return value;
}

// The int argument wins when choosing the mode: a pointer to 7 gives mode 3 with m_IntArgument 7,
// a text alone gives mode 5, and neither gives mode 1. An empty string counts as no argument.
bool AddPersistentCall(ScriptingObjectPtr event, MonoBehaviour& target, const char* method, const int* intArgument,
                       const std::string& stringArgument)
{
    // PersistentCallMode: NoArguments 1, IntArgument 3, StringArgument 5.
    const int mode = intArgument != nullptr ? 3 : !stringArgument.empty() ? 5 : 1;
    ScriptingClassPtr callClass = FindScriptingClass("OrlenEngine.dll", "OrlenEngine", "PersistentCall");
    if (event == nullptr || callClass == nullptr)
    {
        PrintfConsole("No event or no persistent call class for %s\n", method);
        return false;
    }
    // The list sits two levels down, in m_Calls of the event's m_PersistentCalls, and both objects
    // must already exist; they are not created here.
    ScriptingObjectPtr group = ScriptFields(event).Get("m_PersistentCalls");
    ScriptingObjectPtr list = group != nullptr ? ScriptFields(group).Get("m_Calls") : nullptr;
    if (list == nullptr)
    {
        PrintfConsole("The event for %s has no call list\n", method);
        return false;
    }
    ScriptingObjectPtr call = NewScriptingObject(callClass);
    // Allocation alone does not run a constructor. It has to run before m_Arguments is read below,
    // because a null there makes the arguments fail.
    RunScriptingDefaultConstructor(call);
    ScriptFields fields(call);
    fields.Reference("m_Target", &target).String("m_MethodName", method).Int("m_Mode", mode);
    ScriptFields arguments(fields.Get("m_Arguments"));
    if (intArgument != nullptr)
        arguments.Int("m_IntArgument", *intArgument);
    if (!stringArgument.empty())
        arguments.String("m_StringArgument", stringArgument);
    // Checked before the call joins the list, so a partly filled call never reaches the event.
    if (!fields.Ok() || !arguments.Ok())
        return false;
    ScriptingArguments add;
    add.AddObject(call);
    return InvokeInstanceMethod(list, "Add", add, 1);
}

MonoBehaviour* AddScriptBehaviour(GameObject& gameObject, int scriptInstanceID)
{
    auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset and attachment come before the script is set, and the instance is checked only after
    // that. When null is returned, the behaviour is still attached to the game object.
    behaviour->Reset();
    gameObject.AttachComponent(*behaviour);
    behaviour->SetScript(scriptInstanceID);
    if (behaviour->GetInstance() == nullptr)
    {
        PrintfConsole("The script of a behaviour on %s has no managed class\n", gameObject.GetName());
        return nullptr;
    }
    return behaviour;
}
