/*
 * Decides whether an object reference read from stored data is damaged, and words the error for
 * its owner. A fault is a phrase made to fit inside a longer sentence, and an empty string means
 * there is none. Faults of single references are logged one by one, while DamagedReferenceList
 * gathers those of a whole list into one error.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include <utility>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"

namespace
{
// A target that cannot be found is damage only in what a file holds, and only when no file has it.
std::string FaultOfMissingTarget(int instanceID, bool loadedFromFile)
{
    // The loadable test matters when the caller was not allowed to load: a target still in its
    // file comes back as null from the look-up, yet the reference is sound.
    if (!loadedFromFile || IsInstanceIDLoadable(instanceID))
        return std::string();
    return InstanceIDNamesUnlistedFile(instanceID) ? std::string("names a file that the file does not list") : std::string("names no object");
}

std::string FaultOfClass(const Object& target)
{
    return Format("names an object of class %s", target.GetClassName());
}
} // namespace

std::string StoredReferenceFault(int instanceID, int classID, bool loadedFromFile, bool mayLoad)
{
    if (instanceID == 0)
        return std::string();
    Object* target = mayLoad ? ResolveInstanceIDToObject(instanceID) : FindOrLoadObject(instanceID, kFindOrLoadNeverRead);
    if (target == nullptr)
        return FaultOfMissingTarget(instanceID, loadedFromFile);
    // The target's class may be classID itself or one derived from it; this is tested even when
    // loadedFromFile is false.
    return IsDerivedFromClassID(target->GetClassID(), classID) ? std::string() : FaultOfClass(*target);
}

std::string UnfitStoredReferenceFault(int instanceID, bool loadedFromFile, bool readOfAnotherClass)
{
    if (instanceID == 0)
        return std::string();
    Object* target = FindOrLoadObject(instanceID, kFindOrLoadNeverRead);
    if (target == nullptr)
        return FaultOfMissingTarget(instanceID, loadedFromFile);
    return readOfAnotherClass ? FaultOfClass(*target) : std::string();
}

void ReportDamagedReference(const Object& owner, const char* field, const std::string& fault)
{
    ReportDamagedReference(owner, owner.GetClassName(), field, fault);
}

void ReportDamagedReference(const Object& owner, const char* ownerClass, const char* field, const std::string& fault)
{
    // The field name goes in twice: for field m_Mesh and fault "names no object" the message reads
    // "(its m_Mesh reference names no object); it is left without m_Mesh."
    ErrorStringObject(Format("%s %s has corrupt stored data (its %s reference %s); it is left without %s.", ownerClass,
                             ObjectNameForMessage(owner).c_str(), field, fault.c_str(), field),
                      owner.GetInstanceID());
}

void DamagedReferenceList::Add(std::string label, std::string fault)
{
    // Later faults are only counted and their texts dropped, so call this in list order if the
    // message is to name the lowest damaged element.
    if (m_Count++ != 0)
        return;
    m_FirstLabel = std::move(label);
    m_FirstFault = std::move(fault);
}

void DamagedReferenceList::Report(const Object& owner, size_t total) const
{
    if (m_Count == 0)
        return;
    // The first fault is told in full, so it is taken off the count: 3 faults in a list of 5 bones
    // give ", and 2 more of its 5 bone references name no transform". With a single fault this
    // part stays empty.
    const std::string more = m_Count > 1 ? Format(", and %zu more of its %zu %s references name no %s", m_Count - 1, total, m_Element, m_Target)
                                         : std::string();
    // The plural is made by adding an s, so m_Element must be a singular word that takes one:
    // "bone" gives "those bones".
    const std::string without = m_Count > 1 ? Format("those %ss", m_Element) : Format("that %s", m_Element);
    ErrorStringObject(Format("%s %s has corrupt stored data (its %s %s%s); it is left without %s.", owner.GetClassName(),
                             ObjectNameForMessage(owner).c_str(), m_FirstLabel.c_str(), m_FirstFault.c_str(), more.c_str(),
                             without.c_str()),
                      owner.GetInstanceID());
}
