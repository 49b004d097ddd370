#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class Object;
class Transform;

// Value types the bind operations answer besides class IDs; -1 is a failure.
inline constexpr int32_t kBindFailed = -1;

// Binds generic curve bindings to live objects: fields found in the target class's (or script
// class's) type tree, the game object's active flag, or the custom bindings other subsystems
// registered. Per class a sorted list of the animatable fields is built on first use. One per
// process; main thread only.
class GenericAnimationBindingCache
{
public:
    static constexpr int kCustomBindingTypes = 25;
    static constexpr int kNativeClassSlots = 321;

    struct PropertyEntry
    {
        uint32_t hash = 0;
        int32_t offset = 0;
        int32_t kind = 0; // 5 float, 6 bool, 9 object reference
        int32_t classID = -1;
    };
    struct PropertyList
    {
        int32_t classID = 0;
        ScriptingClassPtr scriptClass = nullptr;
        std::vector<PropertyEntry> entries;
        // The entry of the hash, or null.
        const PropertyEntry* Find(uint32_t hash) const;
    };

    GenericAnimationBindingCache();
    ~GenericAnimationBindingCache();
    GenericAnimationBindingCache(const GenericAnimationBindingCache&) = delete;
    GenericAnimationBindingCache& operator=(const GenericAnimationBindingCache&) = delete;

    void RegisterBinding(int classID, int customType, IAnimationBinding* binding);
    IAnimationBinding* GetCustomBinding(int customType) const;
    int32_t BindGeneric(const GenericBinding& binding, Transform& target, BoundCurve& bound);
    int32_t BindPPtr(const GenericBinding& binding, Transform& target, BoundCurve& bound);
    // Frees the script classes' lists (their classes may change).
    void ClearScriptCache();

    const std::vector<std::pair<int32_t, int32_t>>& GetRegistrations() const { return m_Registrations; }

private:
    int32_t BindCustom(const GenericBinding& binding, Transform& target, BoundCurve& bound);
    int32_t BindScript(const GenericBinding& binding, Transform& target, BoundCurve& bound);
    static int32_t Lookup(const PropertyList& list, const GenericBinding& binding, uint8_t* base, Object& target, BoundCurve& bound);
    const PropertyList& NativeList(Object& object);
    const PropertyList& ScriptList(Object& behaviour);

    std::vector<std::pair<int32_t, int32_t>> m_Registrations;
    IAnimationBinding* m_CustomBindings[kCustomBindingTypes] = {};
    PropertyList* m_NativeLists[kNativeClassSlots] = {};
    std::vector<PropertyList*> m_ScriptLists;
    uint32_t m_IsActiveHash = 0;
};

// The process's cache (made by the animation module's start-up), or null.
GenericAnimationBindingCache* GetGenericAnimationBindingCache();
void CreateGenericAnimationBindingCache();
void DestroyGenericAnimationBindingCache();

// Reading and writing through bound curves; the setters report whether the value changed.
float GetBoundCurveFloatValue(const BoundCurve& bound);
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
int32_t GetBoundCurvePPtrValue(const BoundCurve& bound);
bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID);
