#pragma once
#include <string>
#include <vector>

// Stored references that a script field could not hold: the reference names an object of a class
// the field's type does not take, or no object that could be found. The read leaves the field null
// and notes the reference here; the owner says so when it is awakened, on the main thread, where
// the shared check of stored references tells what the reference names (a script field's class is
// a managed class, not a class ID, so only the read can tell that the object does not fit).
struct UnfitScriptReference
{
    std::string fieldName;
    int instanceID = 0;
    // The read found the object, of a class the field does not take; else it found none.
    bool ofAnotherClass = false;
};
using UnfitScriptReferences = std::vector<UnfitScriptReference>;

// While alive, the references read on this thread that fit no field are noted into `list`. A read
// that starts another (a reference read on the loading thread may read its target) notes into
// its own list and gives this one back when it ends.
class UnfitScriptReferenceScope
{
public:
    explicit UnfitScriptReferenceScope(UnfitScriptReferences& list);
    ~UnfitScriptReferenceScope();
    UnfitScriptReferenceScope(const UnfitScriptReferenceScope&) = delete;
    UnfitScriptReferenceScope& operator=(const UnfitScriptReferenceScope&) = delete;

private:
    UnfitScriptReferences* m_Previous;
};

// A script field as a message names it, by its property's name: "m_Font" is "font".
std::string ScriptFieldNameForMessage(const std::string& fieldName);

// Notes a non-zero stored reference of the field into the innermost scope's list; without a scope
// (a read that is not an owner's) nothing is noted.
void NoteUnfitScriptReference(const char* fieldName, int instanceID, bool ofAnotherClass);
