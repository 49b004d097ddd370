/*
 * Lets animation curves drive a renderer's material slots and its shader properties.
 * GenerateBinding turns an attribute path into a 32-bit word, GetValueType turns that word into
 * the value used for playback, and the setters and getters take it apart again from customValue,
 * so they must all agree on its layout. Slot curves replace the material references themselves,
 * while property curves write per renderer and leave the shared materials as they are.
 * Registration also fetches the emission property's ID, without which SetFloatValue never passes a
 * colour on to the realtime GI.
 */
#include "Runtime/Graphics/Renderers/RendererAnimationBindings.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IEnlighten.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace
{
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";
constexpr int32_t kMaterialValueType = 21;
// Realtime lightmap indices above this mean "none".
constexpr uint16_t kLastRealtimeLightmapIndex = 0xFFFD;
// Index of b in "rgba", where r is 0, g is 1 and a is 3.
constexpr int kBlueComponent = 2;

// Both pointers stay null until registration finds the animation module, and cleanup makes them
// null again.
RendererAnimationBinding* gRendererAnimationBinding = nullptr;
RendererMaterialAnimationBinding* gRendererMaterialAnimationBinding = nullptr;
// -1 until registration fills it in. SetFloatValue tests for that first, because -1 under the name
// mask is 0x0FFFFFFF and would otherwise be compared like a real ID.
int32_t gEmissionColorPropertyID = -1;

// The cast is unchecked. It relies on both bindings being registered for the renderer class, so
// that a bound target is a Renderer.
Renderer& RendererOf(const BoundCurve& bound)
{
    return *static_cast<Renderer*>(bound.targetObject);
}

// 00 vector component, 01 colour component, 10 whole float, 11 nothing.
uint32_t KindOfWord(uint32_t word)
{
    // 0x60000005 gives 1, a colour component, and 0x80000005 gives 2, a whole float.
    return word >> 30;
}

int ComponentOfWord(uint32_t word)
{
    // For 0x60000005 the shift leaves 6, and 6 & 3 drops the colour bit to give 2, blue. A whole
    // float has zeros in these bits and so reads as component 0.
    return static_cast<int>((word >> 28) & 3u);
}

// The component a suffix letter selects and whether it is a colour's; false for any other letter.
bool ParseComponentLetter(char letter, int& component, bool& color)
{
    static constexpr char kColorLetters[] = "rgba";
    static constexpr char kVectorLetters[] = "xyzw";
    // The two alphabets share no letter, so one pass tests both: 'b' gives 2 with color true, 'z'
    // gives 2 with color false. Without a match the outputs stay untouched.
    for (int i = 0; i < 4; ++i)
    {
        if (letter == kColorLetters[i] || letter == kVectorLetters[i])
        {
            component = i;
            color = letter == kColorLetters[i];
            return true;
        }
    }
    return false;
}

} // namespace

// Material slots ---------------------------------------------------------------------------------

bool RendererAnimationBinding::GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const
{
    if (!isPPtr || attribute == nullptr || std::strncmp(attribute, kMaterialSlotPrefix, sizeof(kMaterialSlotPrefix) - 1) != 0 ||
        std::strchr(attribute, ']') == nullptr)
        return false;
    // "m_Materials.Array.data[2]" gives 2, as atol stops at the closing bracket. The prefix check
    // has already made sure that there is a '['.
    const long slot = std::atol(std::strchr(attribute, '[') + 1);
    if (slot == -1)
        return false;
    outBinding = static_cast<uint32_t>(slot);
    return true;
}

int32_t RendererAnimationBinding::GetValueType(Object*, const GenericBinding& binding, uint64_t& outValue) const
{
    // A slot number is used as it is, unlike a property word, whose hash has to be exchanged for
    // an ID.
    outValue = binding.attribute;
    return kMaterialValueType;
}

void RendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const
{
    Renderer& renderer = RendererOf(bound);
    // The signed view makes a word above the int range negative, so the test below refuses it. The
    // range is tested on each write because the material count may have changed since the curve
    // was bound; a slot out of range is ignored.
    const int slot = static_cast<int32_t>(static_cast<uint32_t>(bound.customValue));
    if (slot >= 0 && slot < renderer.GetMaterialCount())
        renderer.SetMaterial(PPtr<Orlen::Material>(instanceID), slot);
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    const Renderer& renderer = RendererOf(bound);
    const int slot = static_cast<int32_t>(static_cast<uint32_t>(bound.customValue));
    if (slot < 0 || slot >= renderer.GetMaterialCount())
        return 0;
    return renderer.GetMaterial(slot).GetInstanceID();
}

// Shader properties ------------------------------------------------------------------------------

bool RendererMaterialAnimationBinding::GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const
{
    if (isPPtr || attribute == nullptr || std::strncmp(attribute, kMaterialPropertyPrefix, sizeof(kMaterialPropertyPrefix) - 1) != 0)
        return false;
    // sizeof counts the terminating null, hence the - 1 both here and in the comparison above.
    const std::string rest(attribute + sizeof(kMaterialPropertyPrefix) - 1);
    const size_t dot = rest.find('.');
    const std::string name = dot == std::string::npos ? rest : rest.substr(0, dot);
    // The word's top four bits carry kind and component, so the OR-ing below relies on the hash
    // fitting into bits 0-27.
    const uint32_t hash = FastPropertyName::NameHash(name.c_str());
    // Registered so that GetValueType finds the name by its hash.
    FastPropertyName::Init(name.c_str());
    // No suffix means a whole float: "material._Cutoff" becomes its hash with bit 31 set.
    if (dot == std::string::npos)
    {
        outBinding = kMaterialBindingFloatBit | hash;
        return true;
    }
    // Exactly one character may follow the first dot, which also keeps the index below in range.
    // "_Color.g" has its dot at 6 and a size of 8, so it passes; "_Color." with 7 and "_Color.rg"
    // with 9 are refused.
    if (dot + 2 != rest.size())
        return false;
    int component = 0;
    bool color = false;
    if (!ParseComponentLetter(rest[dot + 1], component, color))
        return false;
    // ".g" is component 1 of a colour, so the hash gains 0x10000000 and 0x40000000; ".y" gains
    // only the first.
    outBinding = hash | static_cast<uint32_t>(component) << 28 | (color ? kMaterialBindingColorBit : 0u);
    return true;
}

int32_t RendererMaterialAnimationBinding::GetValueType(Object*, const GenericBinding& generic, uint64_t& outValue) const
{
    const uint32_t binding = generic.attribute;
    const int32_t id = FastPropertyName::FindByNameHash(binding & kMaterialBindingNameMask);
    // The ID replaces the hash and the top four bits stay: 0x5ABCDEF0 with ID 42 becomes
    // 0x5000002A. Playback can then address the property without looking up its name.
    outValue = (static_cast<uint32_t>(id) & kMaterialBindingNameMask) | (binding & ~kMaterialBindingNameMask);
    return kAnimationFloatValueType;
}

void RendererMaterialAnimationBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    Renderer& renderer = RendererOf(bound);
    ShaderPropertyBlock& block = renderer.GetOrCreateCustomProperties();
    const int32_t name = static_cast<int32_t>(static_cast<uint32_t>(bound.customValue) & kMaterialBindingNameMask);
    const int component = ComponentOfWord(static_cast<uint32_t>(bound.customValue));
    switch (KindOfWord(static_cast<uint32_t>(bound.customValue)))
    {
    case 0: block.SetVectorComponent(name, 4, component, value); break;
    case 1: block.SetColorComponent(name, 4, component, value); break;
    case 2: block.SetFloat(name, value); break;
    default: break;
    }
    block.ComputeHash();

    // The realtime GI takes the emissive colour once per animated colour, after its blue.
    if (component != kBlueComponent || gEmissionColorPropertyID == -1 ||
        name != static_cast<int32_t>(static_cast<uint32_t>(gEmissionColorPropertyID) & kMaterialBindingNameMask) ||
        renderer.GetLightmapIndexDynamic() > kLastRealtimeLightmapIndex)
        return;
    // The value passed in is only the blue, so the whole colour is read back from the block. Red
    // and green must therefore be written before blue to reach the GI together with it; an alpha
    // written after blue goes out with the next blue.
    float color[4];
    IEnlighten* enlighten = GetIEnlighten();
    if (block.GetColor(name, color) && enlighten != nullptr)
        enlighten->SetRendererEmission(renderer, ColorRGBAf(color[0], color[1], color[2], color[3]));
}

float RendererMaterialAnimationBinding::GetFloatValue(const BoundCurve& bound) const
{
    Renderer& renderer = RendererOf(bound);
    const int32_t name = static_cast<int32_t>(static_cast<uint32_t>(bound.customValue) & kMaterialBindingNameMask);
    const int component = ComponentOfWord(static_cast<uint32_t>(bound.customValue));
    const uint32_t kind = KindOfWord(static_cast<uint32_t>(bound.customValue));
    // Reading does not create a block. A block without this property falls through to the
    // materials, so a curve's starting value is the one the material supplies.
    if (const ShaderPropertyBlock* block = renderer.GetCustomProperties())
    {
        if (kind == 0)
        {
            if (const float* vector = block->GetVector(name))
                return vector[component];
        }
        else if (kind == 1)
        {
            float color[4];
            if (block->GetColor(name, color))
                return color[component];
        }
        else if (kind == 2)
        {
            if (const float* single = block->GetFloat(name))
                return *single;
        }
    }
    // Without this return, the loop below would read the unused kind as a colour component.
    if (kind == 3)
        return 0.0f;
    // The first material in slot order that has the property decides; empty slots and materials
    // without it are passed over.
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Orlen::Material* material = renderer.GetMaterial(slot).Resolve();
        if (material == nullptr || !material->HasProperty(name))
            continue;
        if (kind == 2)
            return material->GetFloat(name);
        // Vector components take this path too, with x, y, z and w read as r, g, b and a.
        const ColorRGBAf value = material->GetColor(name);
        const float components[4] = {value.r, value.g, value.b, value.a};
        return components[component];
    }
    return 0.0f;
}

// Registration ------------------------------------------------------------------------------------

void RegisterRendererAnimationBindings()
{
    // The ID is fetched even without the animation module, in which case the two calls below do
    // nothing.
    FastPropertyName::Init(&gEmissionColorPropertyID, "_EmissionColor");
    RegisterAnimationBindingWithModule(gRendererAnimationBinding, kClassRenderer, kRendererMaterialReferenceBindingType);
    RegisterAnimationBindingWithModule(gRendererMaterialAnimationBinding, kClassRenderer, kRendererMaterialPropertyBindingType);
}

void CleanupRendererAnimationBindings()
{
    FreeAnimationBinding(gRendererAnimationBinding);
    FreeAnimationBinding(gRendererMaterialAnimationBinding);
}
