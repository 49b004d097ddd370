#pragma once

// Scripts' "OnRenderObject" as the camera registry calls it after a camera's render loop: every
// behaviour of the scripting layer's render-object list, each after its "Start" step, when its
// game object is active. Installed where scripting runs with the cameras; main thread.
void InstallRenderObjectScripting();
void UninstallRenderObjectScripting();
