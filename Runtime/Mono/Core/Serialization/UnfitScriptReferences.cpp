/*
 * Keeps one pointer per thread to the innermost scope's list; each scope saves the previous
 * pointer and puts it back, so scopes on a thread must end in the reverse order of their creation.
 */
#include "Runtime/Mono/Core/Serialization/UnfitScriptReferences.h"
#include <cctype>

namespace
{
thread_local UnfitScriptReferences* t_UnfitReferences = nullptr;
}

UnfitScriptReferenceScope::UnfitScriptReferenceScope(UnfitScriptReferences& list) : m_Previous(t_UnfitReferences)
{
    list.clear();
    t_UnfitReferences = &list;
}

UnfitScriptReferenceScope::~UnfitScriptReferenceScope()
{
    t_UnfitReferences = m_Previous;
}

void NoteUnfitScriptReference(const char* fieldName, int instanceID, bool ofAnotherClass)
{
    if (t_UnfitReferences == nullptr || instanceID == 0)
        return;
    t_UnfitReferences->push_back(UnfitScriptReference{fieldName != nullptr ? fieldName : "", instanceID, ofAnotherClass});
}

std::string ScriptFieldNameForMessage(const std::string& fieldName)
{
    // A bare "m_" has no letter left to lower and comes back unchanged, so name[0] below always
    // exists.
    if (fieldName.size() < 3 || fieldName.compare(0, 2, "m_") != 0)
        return fieldName;
    std::string name = fieldName.substr(2);
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}
