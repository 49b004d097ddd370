#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "Classes/DisplayManager.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/LocationService.h"
#include "Classes/MotionSensors.h"
#include "Classes/OrlenViewControllers.h"
#include "Classes/SplashScreen.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellState.h"
#include "Classes/Tests/RecordingShellEngine.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/KeyboardDelegate.h"
#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/iOS/PlatformUtilities.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/SensorInput.h"

// A shell over the recording engine: a fresh application with the controller as its delegate, a
// display clock ticked by hand, and exits recorded instead of ending the test.
class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetShellState();
        plat::KeyboardDelegate::DestroyForTesting();
        RecordedShellExits().clear();
        SetShellExitHandlerForTesting(&RecordShellExit);
        SetShellEngine(&m_Engine);
        plat::RunLoop::Main().Reset();
        plat::SetAppPathsOverride("/bundle", nullptr, nullptr);
        auto controller = std::make_unique<OrlenAppController>();
        m_Controller = controller.get();
        m_Controller->SetDisplayClock(&m_Clock);
        plat::Application::Shared().Reset();
        plat::Application::Shared().SetDelegate(std::move(controller));
    }
    void TearDown() override
    {
        // The accelerometer's queue goes before the controller it reads the orientation from.
        OrlenStopMotionSensors();
        plat::MotionDevice::Reset();
        ResetLocationServiceState();
        ResetSensorStores();
        OrlenHideActivityIndicator();
        OrlenDestroySplashScreen();
        ResetViewControllerInfoCache();
        plat::View::SetAnimationsEnabled(true);
        plat::SetDeviceDescriptionForTesting(nullptr);
        plat::SetUserInterfaceIdiom(plat::kUserInterfaceIdiomUnspecified);
        plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
        ResetPlatformUtilityCaches();
        OrlenShutdown(); // unmounts "res:" when a test left it mounted
        DisplayManager::Destroy();
        plat::ResetRenderingAPISelection();
        ResetIOSScreenState();
        plat::Application::Shared().Reset();
        plat::RunLoop::Main().Reset();
        plat::ResetAppPaths();
        SetShellEngine(nullptr);
        SetShellExitHandlerForTesting(nullptr);
        ResetShellState();
        plat::KeyboardDelegate::DestroyForTesting();
    }

    // Launch, first activation and the pass that starts graphics: the app is ready and running.
    void StartApp()
    {
        plat::Application::Shared().FinishLaunching(plat::PropertyValue());
        plat::Application::Shared().BecomeActive();
        plat::RunLoop::Main().RunPass();
    }
    // One display refresh and the pass that runs the repaint it posted.
    void Tick()
    {
        m_Clock.Tick();
        plat::RunLoop::Main().RunPass();
    }
    size_t CountCalls(const std::string& call) const { return std::count(m_Engine.calls.begin(), m_Engine.calls.end(), call); }

    RecordingShellEngine m_Engine;
    plat::DisplayClock m_Clock;
    OrlenAppController* m_Controller = nullptr;
};
