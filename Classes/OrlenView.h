#pragma once
#include <atomic>
#include <memory>
#include "Platform/Shell/View.h"

// The view the engine draws into, with the layer the rendering API needs.
class OrlenRenderingView : public plat::View
{
public:
    using plat::View::View;
    // The layer class for the API: "CAEAGLLayer" for OpenGL ES 2 and 3; for Metal the class found
    // in the system's QuartzCore framework (none on this system); null for anything else and
    // before the choice.
    static void InitializeForAPI(int api);
    static const char* LayerClass();
};

// Something inside the engine's view that follows its layouts.
class OrlenViewLayoutListener
{
public:
    virtual ~OrlenViewLayoutListener() = default;
    virtual void OnOrlenUpdateViewLayout() = 0;
};

// The full-screen engine view: reports its pixel size and content orientation to the engine,
// hands its touches to the engine and recreates the main display surface when its size or the
// wanted surface changes. Main thread, but for the orientation the accelerometer's queue reads.
class OrlenView : public OrlenRenderingView
{
public:
    // The main screen's bounds at its scale.
    static std::shared_ptr<OrlenView> InitFromMainScreen();
    static std::shared_ptr<OrlenView> InitWithFrame(Frame frame, float scaleFactor = 1.0f);

    // The size in points: the engine learns the pixel size, and corrects the orientation to it.
    void OnUpdateSurfaceSize(double width, double height);
    void LayoutSubviews() override;
    // Platform numbering; a rotation from 0 takes the new orientation as it is.
    void WillRotateToOrientation(int to, int from);
    void DidRotate();
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

    int ContentOrientation() const { return _curOrientation; }
    bool NeedsRecreation() const { return _recreateView; }
    double SurfaceWidth() const { return _surfaceSize[0]; }
    double SurfaceHeight() const { return _surfaceSize[1]; }

private:
    using OrlenRenderingView::OrlenRenderingView;
    void InitImpl(Frame frame, float scaleFactor);

    double _surfaceSize[2] = {0.0, 0.0};
    std::atomic<int> _curOrientation{0};
    bool _recreateView = false;
};
