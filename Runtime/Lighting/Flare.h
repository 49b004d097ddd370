#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

// A lens-flare asset (class 121): its elements, its texture and how the texture is laid out. A
// light's stored flare resolves to one through the instance-ID map or a load.
class Flare : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Flare, NamedObject, false)
public:
    struct Element
    {
        int32_t imageIndex = 0;
        float position = 0.0f; // along the line from the light (0) through the screen centre (1)
        float size = 0.0f;
        ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
        bool useLightColor = false;
        bool rotate = false;
        bool zoom = false;
        bool fade = false;

        static const char* GetTypeString() { return "FlareElement"; }
        template<class Kind>
        void Transfer(Kind& transfer);
    };

    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    dynamic_array<Element> elements{kMemRenderer};
    int32_t textureID = 0; // the texture's instance ID
    // 0 and 1 are the two fixed layouts; n >= 2 a grid of (n - 1) x (n - 1) cells.
    int32_t textureLayout = 0;
    bool useFog = false;
    // Half a texel of the texture, found at the first draw.
    Vector2f halfTexel{-1.0f, -1.0f};
};

void RegisterClassCallbacks_Flare();
