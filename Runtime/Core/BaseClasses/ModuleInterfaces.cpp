/*
 * Keeps one process-wide pointer per module interface, so that callers reach a module through its
 * getter without naming the class behind it. A getter returns whatever its setter stored last, or
 * null if nothing was set. The pointers are plain globals without lock or atomic, so setting one
 * must not overlap with another thread's use of it.
 */
#include "Runtime/Core/BaseClasses/ModuleInterfaces.h"

// Zero-initialised: every interface is null from process start.
namespace
{
IAnimation* gIAnimation = nullptr;
IEnlighten* gIEnlighten = nullptr;
IIMGUI* gIIMGUI = nullptr;
IPhysics2D* gIPhysics2D = nullptr;
IPhysics* gIPhysics = nullptr;
ITextRendering* gITextRendering = nullptr;
IRaycast* gIRaycast = nullptr;
IAudio* gIAudio = nullptr;
IParticleSystem* gIParticleSystem = nullptr;
}

IAnimation* GetIAnimation()
{
    return gIAnimation;
}

// Overwrites the pointer without deleting the old module, so ownership stays outside; null empties
// the slot. The other setters work alike.
void SetIAnimation(IAnimation* module)
{
    gIAnimation = module;
}

IEnlighten* GetIEnlighten()
{
    return gIEnlighten;
}

void SetIEnlighten(IEnlighten* module)
{
    gIEnlighten = module;
}

IIMGUI* GetIIMGUI()
{
    return gIIMGUI;
}

void SetIIMGUI(IIMGUI* module)
{
    gIIMGUI = module;
}

IPhysics2D* GetIPhysics2D()
{
    return gIPhysics2D;
}

void SetIPhysics2D(IPhysics2D* module)
{
    gIPhysics2D = module;
}

IPhysics* GetIPhysics()
{
    return gIPhysics;
}

void SetIPhysics(IPhysics* module)
{
    gIPhysics = module;
}

ITextRendering* GetITextRendering()
{
    return gITextRendering;
}

void SetITextRendering(ITextRendering* module)
{
    gITextRendering = module;
}

IRaycast* GetIRaycast()
{
    return gIRaycast;
}

void SetIRaycast(IRaycast* module)
{
    gIRaycast = module;
}

IAudio* GetIAudio()
{
    return gIAudio;
}

void SetIAudio(IAudio* module)
{
    gIAudio = module;
}

IParticleSystem* GetIParticleSystem()
{
    return gIParticleSystem;
}

void SetIParticleSystem(IParticleSystem* module)
{
    gIParticleSystem = module;
}
