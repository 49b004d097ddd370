#pragma once
#include <vector>

// Hands the shell's displays to the scripting API: Display.RecreateDisplayList gets their handles
// as an IntPtr array, in order, the first being the main display's. Handles are opaque here and
// come back to the shell unchanged. Nothing happens while the runtime or the method is missing.
// Main thread.
void RecreateManagedDisplayList(const std::vector<const void*>& displays);
