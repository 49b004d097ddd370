#pragma once
#include <string>
#include "Runtime/Mono/Backend/ScriptingTypes.h"

class GameObject;
class MonoBehaviour;
class MonoScript;

// The StoredFieldsScript fixture script that the stored-behaviour tests write into files and read
// back, and the BehaviourLog its life-cycle calls write to.
ScriptingClassPtr StoredFieldsScriptClass();
// The life-cycle entries logged since the last call ("Awake…|OnEnable…|…"), cleared.
std::string TakeBehaviourLog();
// Adds a StoredFieldsScript behaviour bound to `script` to `owner`, its fields set to
// (3, 1.5, "hello", owner); null, with a test failure, when it cannot be made.
MonoBehaviour* AddStoredFieldsBehaviour(GameObject& owner, MonoScript& script);
