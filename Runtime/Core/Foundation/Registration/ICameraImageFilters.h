#pragma once

class Object;

// Called by a camera while it renders, with the filter's behaviour and the two render textures.
using ImageFilterCallback = void (*)(Object* behaviour, Object* source, Object* destination);

// One image-effect step of a camera's render loop: the object that owns it (a script behaviour)
// and the function that does its work (a null destination is the screen). Two filters are the same
// when both are equal. transformsToLDR: the filter turns a high-dynamic-range input into a
// low-dynamic-range output; afterOpaque: it runs after the opaque geometry, before the transparent.
struct ImageFilter
{
    Object* component = nullptr;
    ImageFilterCallback renderFunc = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

// The cameras' image-filter lists as script behaviours with OnRenderImage reach them
// (GetICameraImageFilters, ModuleInterfaces.h). Null without the camera module; behaviours then
// register no filters.
class ICameraImageFilters
{
public:
    virtual ~ICameraImageFilters() = default;
    // `camera` is the Camera component of the behaviour's game object.
    virtual void AddImageFilter(Object& camera, const ImageFilter& filter) = 0;
    virtual void RemoveImageFilter(Object& camera, const ImageFilter& filter) = 0;
};
