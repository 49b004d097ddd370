#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class GameObject;
class MonoBehaviour;
class Object;

// The stored fields of the app's scripts, set by the writer before the objects are written: the
// writer runs the managed runtime over the bundle's assemblies, so every behaviour has its managed
// instance and the script-field writer stores what is set here. A field the object's class does
// not have is reported once and makes Ok() false, so a renamed field fails the build instead of
// being lost.
class ScriptFields
{
public:
    // A behaviour's instance, or a plain managed object inside one (an event, a persistent call).
    explicit ScriptFields(ScriptingObjectPtr object);
    explicit ScriptFields(MonoBehaviour& behaviour);

    ScriptFields& Int(const char* field, int value);
    ScriptFields& Float(const char* field, float value);
    ScriptFields& Bool(const char* field, bool value);
    ScriptFields& String(const char* field, const std::string& value);
    ScriptFields& Strings(const char* field, const std::vector<std::string>& values);
    // A value type of floats: Color (r, g, b, a), Vector2, Vector3.
    ScriptFields& Floats(const char* field, std::initializer_list<float> values);
    // A reference to an engine object or a behaviour; null clears it.
    ScriptFields& Reference(const char* field, Object* object);
    // An array of references, its element class the field's.
    ScriptFields& References(const char* field, const std::vector<Object*>& objects);
    // The managed object a reference field holds (null when none or no such field).
    ScriptingObjectPtr Get(const char* field);

    bool Ok() const { return m_Ok; }
    ScriptingObjectPtr Object() const { return m_Object; }

private:
    ScriptingFieldPtr Find(const char* field);

    ScriptingObjectPtr m_Object;
    bool m_Ok;
};

// Appends a persistent call to a script event (a button's "m_OnClick"): the target behaviour's
// public method by name, called with the int argument when `intArgument` is set, else with the
// string argument when that is not empty, else with none. False (after printing why) when the event
// or its call list cannot be reached.
bool AddPersistentCall(ScriptingObjectPtr event, MonoBehaviour& target, const char* method, const int* intArgument = nullptr,
                       const std::string& stringArgument = std::string());

// Adds a behaviour of the script (already resolvable by the script manager) to the game object and
// makes its managed instance; null (after printing why) when the class is not found.
MonoBehaviour* AddScriptBehaviour(GameObject& gameObject, int scriptInstanceID);
