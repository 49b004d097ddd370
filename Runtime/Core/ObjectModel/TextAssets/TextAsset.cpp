/*
 * Stores text unparsed: both setters funnel into AssignScriptText, so a plain asset accepts
 * whatever it is given.
 */
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

void RegisterClassCallbacks_TextAsset()
{
    RegisterClassCallbacks(TextAsset::kClassID, &RegisterObjectClass<TextAsset>, nullptr, nullptr, nullptr);
}

bool TextAsset::SetText(const std::string& text, bool /*flag*/)
{
    AssignScriptText(text);
    return true;
}

bool TextAsset::SetTextAndParse(const std::string& text)
{
    // Goes through the virtual SetText, so a subclass that overrides only that one also changes
    // what happens here.
    return SetText(text, false);
}

const LabelledString& TextAsset::GetDeclaredName() const
{
    // Shared by every plain text asset and never modified.
    static const LabelledString kNoDeclaredName;
    return kNoDeclaredName;
}

void TextAsset::AssignScriptText(const std::string& text)
{
    // Data and size are passed together so that zero bytes inside the text are kept.
    m_Script.assign(text.data(), text.size());
}
