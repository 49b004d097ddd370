#pragma once

// Gives cameras and the quality settings the screen manager's size, the shell's screens as the
// displays and the user defaults as preferences. The shell installs it before the managers load
// (the quality settings read their preference then) and removes it at shutdown.
void InstallCameraPlatform();
void UninstallCameraPlatform();
