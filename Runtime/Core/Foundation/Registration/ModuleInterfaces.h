#pragma once

// One process-wide pointer per feature-module interface (InterfaceSlot.h). Each is null until its
// module sets it on the main thread (the module's initialise function, a class initialiser or a
// start-up initialiser) and cleared again at cleanup; engine code that finds a null interface
// skips the feature. The interfaces themselves are declared by their modules.

class IAnimation;
class IEnlighten;
class IIMGUI;
class IPhysics2D;
class IPhysics;
class ITextRendering;
class IRaycast;
class IAudio;
class IParticleSystem;
class ICameraImageFilters;

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* module);
IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* module);
IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* module);
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* module);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* module);
ITextRendering* GetITextRendering();
void SetITextRendering(ITextRendering* module);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* module);
IAudio* GetIAudio();
void SetIAudio(IAudio* module);
IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* module);
ICameraImageFilters* GetICameraImageFilters();
void SetICameraImageFilters(ICameraImageFilters* module);
