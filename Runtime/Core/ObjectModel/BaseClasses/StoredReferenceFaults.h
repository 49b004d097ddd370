#pragma once
#include <cstddef>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

class Object;

// The check every class that reads object references from its stored data runs when it is
// awakened after a load: a reference must name an object of the class the field holds (or of one
// derived from it). A reference of another class is damage wherever it comes from; one that names
// no live or loadable object is damage only in what a file holds, since an object made or cloned
// from code may outlive what it names. A damaged reference is reported on its owner and cleared,
// so that it reads as null, as it did before, without a second word.

// Why the stored reference cannot stand for an object of class classID: "names an object of class
// Mesh", "names a file that the file does not list" or "names no object"; empty when it can, or is null. With mayLoad the target is resolved
// (loaded from its file when it is not live); without, it is looked for among the live objects and
// those read but not integrated, so that the check changes no load order, and one still in its
// file is not checked. Main thread.
std::string StoredReferenceFault(int instanceID, int classID, bool loadedFromFile, bool mayLoad);

// For a reference its reader already found unfit for its field, where the field's class is no
// class ID (a script field's managed class): "names an object of class Texture2D" when the read
// found the target of another class and it is still live, "names no object" as above when there
// is none; nothing when the read found none but the target is live now (it came too late for the
// read, which is no damage of the file). The target is not loaded.
std::string UnfitStoredReferenceFault(int instanceID, bool loadedFromFile, bool readOfAnotherClass);

template<class T>
std::string StoredReferenceFault(const PPtr<T>& reference, bool loadedFromFile, bool mayLoad)
{
    return StoredReferenceFault(reference.GetInstanceID(), T::kClassID, loadedFromFile, mayLoad);
}

// Logs as an error of the owner "<Class> <name> has corrupt stored data (its <field> reference
// <fault>); it is left without <field>."
void ReportDamagedReference(const Object& owner, const char* field, const std::string& fault);
// The same with the owner's class named by the caller (a script behaviour by its script's class).
void ReportDamagedReference(const Object& owner, const char* ownerClass, const char* field, const std::string& fault);

// The check and its report for one reference field; true when the reference was let go.
template<class T>
bool LetGoOfDamagedReference(const Object& owner, PPtr<T>& reference, const char* field, bool loadedFromFile, bool mayLoad)
{
    const std::string fault = StoredReferenceFault(reference, loadedFromFile, mayLoad);
    if (fault.empty())
        return false;
    ReportDamagedReference(owner, field, fault);
    reference = PPtr<T>();
    return true;
}

// The damaged references of one list (bones, materials, a material's textures), told in one
// message: a damaged list may hold many. Each element is checked and cleared by the caller, so the
// others keep their indices; the first is named, the rest counted:
// "<Class> <name> has corrupt stored data (its bone reference 1 names an object of class Mesh, and
// 2 more of its 5 bone references name no transform); it is left without those bones."
class DamagedReferenceList
{
public:
    // element: the name of one ("bone"); target: what a sound one names ("transform").
    DamagedReferenceList(const char* element, const char* target) : m_Element(element), m_Target(target) {}

    // label: the damaged element as the message names it ("bone reference 1").
    void Add(std::string label, std::string fault);
    size_t GetCount() const { return m_Count; }
    // Logs the message when any element was added; total is the list's length.
    void Report(const Object& owner, size_t total) const;

private:
    const char* m_Element;
    const char* m_Target;
    std::string m_FirstLabel;
    std::string m_FirstFault;
    size_t m_Count = 0;
};
