#pragma once

// What the layers below ask of procedural materials, installed at start-up: the loading hooks
// (pending work, the preload step's update, the load counter, the wait after a resource load),
// the texture-refresh hook (ReloadProceduralMaterials) and the renderer copy of a procedural
// material. Each does nothing while no procedural-material service exists.
void InstallProceduralMaterialHooks();
void UninstallProceduralMaterialHooks();
bool AreProceduralMaterialHooksInstalled();

// The player loop's step: SubstanceSystem::Update when a service exists.
void UpdateProceduralMaterials();
