#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

namespace
{
// One slot per interface type. Constant-initialised to null, so a module that sets its interface
// from a static initialiser finds the slot ready whatever the order of initialisation.
template <class Interface>
constinit Interface* gModuleInterface = nullptr;
}

IAnimation* GetIAnimation() { return gModuleInterface<IAnimation>; }
void SetIAnimation(IAnimation* module) { gModuleInterface<IAnimation> = module; }
IEnlighten* GetIEnlighten() { return gModuleInterface<IEnlighten>; }
void SetIEnlighten(IEnlighten* module) { gModuleInterface<IEnlighten> = module; }
IIMGUI* GetIIMGUI() { return gModuleInterface<IIMGUI>; }
void SetIIMGUI(IIMGUI* module) { gModuleInterface<IIMGUI> = module; }
IPhysics2D* GetIPhysics2D() { return gModuleInterface<IPhysics2D>; }
void SetIPhysics2D(IPhysics2D* module) { gModuleInterface<IPhysics2D> = module; }
IPhysics* GetIPhysics() { return gModuleInterface<IPhysics>; }
void SetIPhysics(IPhysics* module) { gModuleInterface<IPhysics> = module; }
ITextRendering* GetITextRendering() { return gModuleInterface<ITextRendering>; }
void SetITextRendering(ITextRendering* module) { gModuleInterface<ITextRendering> = module; }
IRaycast* GetIRaycast() { return gModuleInterface<IRaycast>; }
void SetIRaycast(IRaycast* module) { gModuleInterface<IRaycast> = module; }
IAudio* GetIAudio() { return gModuleInterface<IAudio>; }
void SetIAudio(IAudio* module) { gModuleInterface<IAudio> = module; }
IParticleSystem* GetIParticleSystem() { return gModuleInterface<IParticleSystem>; }
void SetIParticleSystem(IParticleSystem* module) { gModuleInterface<IParticleSystem> = module; }
