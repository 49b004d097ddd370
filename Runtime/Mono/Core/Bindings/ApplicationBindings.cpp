/*
 * Answers scripts' questions about play mode, editor, data folder and engine version.
 */
#include "Runtime/Mono/Core/Bindings/ApplicationBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialization/Persistence/SerializedFile/SerializedFileFormat.h"

bool Application_Get_Custom_PropIsPlaying() { return IsPlaying(); }

// A constant, so script branches that depend on the editor are not taken here.
bool Application_Get_Custom_PropIsEditor() { return false; }

// Each call makes a new managed string from the native path.
ScriptingStringPtr Application_Get_Custom_PropDataPath() { return NewScriptingString(GetDataPath().c_str()); }

ScriptingStringPtr Application_Get_Custom_PropOrlenVersion() { return NewScriptingString(SerializedFileFormat::kEngineVersion); }
