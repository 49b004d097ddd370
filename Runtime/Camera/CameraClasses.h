#pragma once

// Every class of this library, for the processes that link it: before the class list runs.
void RegisterCameraClassCallbacks();
