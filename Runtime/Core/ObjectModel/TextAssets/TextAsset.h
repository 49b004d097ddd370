#pragma once
#include <string>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

// An asset that carries a block of text or raw bytes, and the base of the assets whose payload is
// source text (shaders and scripts), which override the three operations below.
class TextAsset : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(TextAsset, NamedObject, false)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // "m_Script" then "m_PathName", each a "string" aligned after its bytes.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Replaces the contents; the flag is for subclasses. Always succeeds here.
    virtual bool SetText(const std::string& text, bool flag);
    // Stores the text and, in the subclasses that parse it, answers whether the result is usable.
    virtual bool SetTextAndParse(const std::string& text);
    // The name the contents declare (a shader's name, a script's class); empty for plain text.
    virtual const LabelledString& GetDeclaredName() const;

    // Replaces the contents without any parsing.
    void AssignScriptText(const std::string& text);

    // Any bytes, zero bytes included: the length is stored, never a terminator.
    const LabelledString& GetScriptText() const { return m_Script; }
    const LabelledString& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName.assign(path.data(), path.size()); }

protected:
    LabelledString m_Script;
    LabelledString m_PathName;
};

// The class's entry in the class list.
void RegisterClassCallbacks_TextAsset();
