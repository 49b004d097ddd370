#pragma once

class Object;

// Called by a camera while it renders, with the filter's behaviour and the two render textures.
using ImageFilterCallback = void (*)(Object* behaviour, Object* source, Object* destination);

// One image-effect step of a camera's render loop. A filter is identified by its behaviour and
// callback; the flags say where in the loop it goes.
struct ImageFilter
{
    Object* behaviour = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool opaque = false;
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
