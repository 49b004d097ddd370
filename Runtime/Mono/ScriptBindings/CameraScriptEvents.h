#pragma once

// The managed camera events ("FireOnPreCull", "FireOnPreRender", "FireOnPostRender" of the
// scripting API's Camera class) for the camera's cull and render sequence. Installed once the
// managed runtime runs; each call does nothing while the runtime or its classes are not there.
void InstallCameraScriptEvents();
void UninstallCameraScriptEvents();
