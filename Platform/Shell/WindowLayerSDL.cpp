#include <SDL.h>
#include <map>
#include <memory>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/FlippedRows.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/TextInput.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Platform/Shell/WindowLayer.h"
#include "Platform/Shell/TouchDelivery.h"

namespace plat
{
namespace
{
struct DesktopWindow
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int presents = 0;
    bool fingerDown = false;
    std::shared_ptr<Touch> finger; // while the left button is down
    bool minimised = false;
};

// The layer is opaque, so a frame's alpha is not shown: its R, G, B, A bytes as a pixel format
// with the alpha left out.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_RGBX8888;
#else
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_XBGR8888;
#endif

bool g_WindowLayerUp = false;
int g_DesktopPresents = 0;
// Windows may outlive the layer (the application's go at exit): the map is never destroyed.
std::map<const Window*, DesktopWindow>& DesktopWindows()
{
    static auto* const windows = new std::map<const Window*, DesktopWindow>();
    return *windows;
}

void DestroyDesktopWindow(DesktopWindow& desktop)
{
    if (desktop.frame != nullptr)
        SDL_DestroyTexture(desktop.frame);
    if (desktop.renderer != nullptr)
        SDL_DestroyRenderer(desktop.renderer);
    if (desktop.window != nullptr)
        SDL_DestroyWindow(desktop.window);
    desktop = DesktopWindow();
}

Window* WindowOfDesktop(uint32_t windowID)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowID);
    for (auto& [window, desktop] : DesktopWindows())
        if (desktop.window == sdlWindow)
            return const_cast<Window*>(window);
    return nullptr;
}

// The whole frame over the whole window (black before the first). The frame's rows are already
// top-first and it has no alpha, so the software renderer copies it as a plain blit: its flipping
// path and a blend over the cleared window took longer than the engine's frame at 1280 x 720.
void DrawDesktopFrame(const DesktopWindow& desktop)
{
    if (desktop.frame != nullptr)
    {
        SDL_RenderCopy(desktop.renderer, desktop.frame, nullptr, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(desktop.renderer, 0, 0, 0, 255);
    SDL_RenderClear(desktop.renderer);
}

// GL's rows come bottom first: they go into the texture top first.
bool UploadFlippedFrame(SDL_Texture* texture, const uint8_t* rgba, int width, int height)
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    CopyRowsFlipped(static_cast<uint8_t*>(pixels), static_cast<size_t>(pitch), rgba, rowBytes, rowBytes, height);
    SDL_UnlockTexture(texture);
    return true;
}

// The mouse is one finger on the window, in its root view's points.
void DeliverMouseTouch(uint32_t windowID, Touch::Phase phase, int mouseX, int mouseY, int clicks)
{
    Window* window = WindowOfDesktop(windowID);
    if (window == nullptr || !window->GetRootView())
        return;
    DesktopWindow& desktop = DesktopWindows()[window];
    int width = 0, height = 0;
    SDL_GetWindowSize(desktop.window, &width, &height);
    const View::Frame frame = window->GetRootView()->GetFrame();
    const float x = width > 0 ? static_cast<float>(mouseX) * frame.width / static_cast<float>(width) : 0.0f;
    const float y = height > 0 ? static_cast<float>(mouseY) * frame.height / static_cast<float>(height) : 0.0f;
    desktop.fingerDown = phase == Touch::kBegan || phase == Touch::kMoved;
    DeliverWindowTouch(*window, desktop.finger, phase, x, y, MonotonicTicksToSeconds(GetMonotonicTicks()), clicks);
}

// Typed keys go to the text input that has the keyboard focus; Escape is the keyboard's Cancel.
void HandleKeyboardKey(SDL_Keycode key)
{
    TextInput* input = GetFirstResponder();
    if (input == nullptr)
        return;
    if (key == SDLK_BACKSPACE)
        input->DeleteBackward();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        input->PressReturn();
    else if (key == SDLK_ESCAPE)
    {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            keyboard->TextInputCancel();
    }
}

// A minimised window is an app in the background; restoring it brings the app back.
void HandleWindowEvent(const SDL_WindowEvent& event, bool& closeRequested)
{
    Window* window = WindowOfDesktop(event.windowID);
    DesktopWindow* desktop = window != nullptr ? &DesktopWindows()[window] : nullptr;
    Application& application = Application::Shared();
    switch (event.event)
    {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (desktop != nullptr && !desktop->minimised)
            {
                desktop->minimised = true;
                application.ResignActive();
                application.EnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (desktop != nullptr && desktop->minimised)
            {
                desktop->minimised = false;
                application.EnterForeground();
                application.BecomeActive();
            }
            break;
        default:
            break;
    }
}
}

bool OpenWindowLayer(std::string* error)
{
    if (g_WindowLayerUp)
        return true;
    // The application handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface is the video driver's own (shared memory on X11): by default SDL backs
    // a software surface with a renderer of its own, whose desktop GL context it makes current.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        if (error != nullptr)
            *error = SDL_GetError();
        return false;
    }
    g_WindowLayerUp = true;
    return true;
}

void CloseWindowLayer()
{
    if (!g_WindowLayerUp)
        return;
    for (auto& entry : DesktopWindows())
        DestroyDesktopWindow(entry.second);
    DesktopWindows().clear();
    CloseWindowLayerGameControllers();
    SDL_Quit();
    g_WindowLayerUp = false;
}

bool IsWindowLayerUp() { return g_WindowLayerUp; }

const char* GetWindowLayerDriverName()
{
    const char* name = g_WindowLayerUp ? SDL_GetCurrentVideoDriver() : nullptr;
    return name != nullptr ? name : "";
}

int GetWindowLayerPresentCount() { return g_DesktopPresents; }

bool OpenDesktopWindow(Window& window, const std::string& title)
{
    if (!g_WindowLayerUp)
        return false;
    if (HasDesktopWindow(window))
        return true;
    const View::Frame frame = window.GetFrame();
    DesktopWindow desktop;
    desktop.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(frame.width),
                                      static_cast<int>(frame.height), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (desktop.window == nullptr)
        return false;
    // Frames are the engine's, read back from its OpenGL ES context: the window only shows them,
    // through SDL's software renderer. An accelerated renderer would make a desktop GL context of
    // its own current on this thread, and the engine's GL calls would then go to that context.
    desktop.renderer = SDL_CreateRenderer(desktop.window, -1, SDL_RENDERER_SOFTWARE);
    if (desktop.renderer == nullptr)
    {
        DestroyDesktopWindow(desktop);
        return false;
    }
    SDL_StartTextInput();
    DesktopWindows()[&window] = desktop;
    return true;
}

void CloseDesktopWindow(Window& window)
{
    if (!g_WindowLayerUp)
        return;
    auto found = DesktopWindows().find(&window);
    if (found == DesktopWindows().end())
        return;
    DestroyDesktopWindow(found->second);
    DesktopWindows().erase(found);
}

bool HasDesktopWindow(const Window& window) { return g_WindowLayerUp && DesktopWindows().count(&window) != 0; }

void PresentFrameInDesktopWindow(Window& window, const uint8_t* rgba, int width, int height)
{
    auto found = DesktopWindows().find(&window);
    if (found == DesktopWindows().end() || rgba == nullptr || width <= 0 || height <= 0)
        return;
    DesktopWindow& desktop = found->second;
    if (desktop.frame == nullptr || desktop.frameWidth != width || desktop.frameHeight != height)
    {
        if (desktop.frame != nullptr)
            SDL_DestroyTexture(desktop.frame);
        // A turned interface turns the window with it.
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(desktop.window, &windowWidth, &windowHeight);
        if ((windowWidth > windowHeight) != (width > height) && windowWidth != windowHeight && width != height)
            SDL_SetWindowSize(desktop.window, windowHeight, windowWidth);
        desktop.frame = SDL_CreateTexture(desktop.renderer, kFrameFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        desktop.frameWidth = desktop.frame != nullptr ? width : 0;
        desktop.frameHeight = desktop.frame != nullptr ? height : 0;
        if (desktop.frame == nullptr)
            return;
    }
    if (!UploadFlippedFrame(desktop.frame, rgba, width, height))
        return;
    DrawDesktopFrame(desktop);
    SDL_RenderPresent(desktop.renderer);
    ++desktop.presents;
    ++g_DesktopPresents;
}

bool ReadDesktopWindowPixels(const Window& window, std::vector<uint8_t>& rgba, int& width, int& height)
{
    auto found = DesktopWindows().find(&window);
    if (found == DesktopWindows().end())
        return false;
    const DesktopWindow& desktop = found->second;
    if (SDL_GetRendererOutputSize(desktop.renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // Drawn again without presenting: what a present shows, without what a swap leaves behind.
    DrawDesktopFrame(desktop);
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return SDL_RenderReadPixels(desktop.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

int GetDesktopWindowPresentCount(const Window& window)
{
    auto found = DesktopWindows().find(&window);
    return found == DesktopWindows().end() ? 0 : found->second.presents;
}

bool PumpWindowLayerEvents()
{
    if (!g_WindowLayerUp)
        return false;
    bool closeRequested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
            case SDL_QUIT:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window, closeRequested);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                    DeliverMouseTouch(event.button.windowID, Touch::kBegan, event.button.x, event.button.y, event.button.clicks);
                break;
            case SDL_MOUSEMOTION:
                if ((event.motion.state & SDL_BUTTON_LMASK) != 0 && event.motion.which != SDL_TOUCH_MOUSEID)
                {
                    Window* window = WindowOfDesktop(event.motion.windowID);
                    if (window != nullptr && DesktopWindows()[window].fingerDown)
                        DeliverMouseTouch(event.motion.windowID, Touch::kMoved, event.motion.x, event.motion.y, 0);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                {
                    Window* window = WindowOfDesktop(event.button.windowID);
                    if (window != nullptr && DesktopWindows()[window].fingerDown)
                        DeliverMouseTouch(event.button.windowID, Touch::kEnded, event.button.x, event.button.y, event.button.clicks);
                }
                break;
            case SDL_TEXTINPUT:
                if (TextInput* input = GetFirstResponder())
                    input->InsertText(event.text.text);
                break;
            case SDL_KEYDOWN:
                HandleKeyboardKey(event.key.keysym.sym);
                break;
            default:
                break;
        }
    }
    return closeRequested;
}
}
