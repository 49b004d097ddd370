#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plat
{
// Hands a URL to the desktop, which opens it in the user's browser or mail program. Only http,
// https and mailto URLs are opened; anything else (file:, javascript:, custom schemes, texts with
// spaces or control characters, an http URL without a host) is refused and nothing starts. The
// URL goes to `xdg-open` as its one argument, never through a shell.
bool OpenURL(const std::string& url);

// Whether OpenURL would hand the text on.
bool IsOpenableURL(const std::string& url);

// Starts a program with the argument vector (argv[0] the program, searched on PATH) without
// waiting for it; answers whether it started. Tests install a recorder so nothing is launched;
// an empty function restores the real launcher.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;
void SetProgramLauncherForTesting(ProgramLauncher launcher);
}
