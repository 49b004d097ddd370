#pragma once
#include <cstdint>
#include <memory>
#include "Platform/Shell/LocationManager.h"

// The receiver of the location manager's reports: statuses in the shell's location state, every
// location and heading to the engine's stores, headings turned into the interface orientation the
// engine shows. Main thread only.
class LocationServiceDelegate : public plat::LocationManagerDelegate
{
public:
    void DidUpdateLocations(plat::LocationManager& manager, const std::vector<plat::Location>& locations) override;
    void DidUpdateHeading(plat::LocationManager& manager, const plat::Heading& heading) override;
    // The platform's calibration display is never asked for.
    bool ShouldDisplayHeadingCalibration(plat::LocationManager& manager) override { return false; }
    void DidFailWithError(plat::LocationManager& manager, const std::string& error) override;
};

inline constexpr int32_t kLocationServiceRunning = 2;
inline constexpr int32_t kLocationServiceFailed = 3;

// The shell's one location record. Nothing in this system makes the manager or starts updates; a
// manager given the delegate below reports through it.
struct LocationServiceState
{
    std::unique_ptr<plat::LocationManager> locationManager;
    std::unique_ptr<LocationServiceDelegate> delegate;
    int32_t locationStatus = 0; // 2 once a location arrived, 3 after a failure
    int32_t headingStatus = 0;
    float desiredAccuracy = float(plat::kLocationAccuracyKilometer);
    float distanceFilter = 500.0f;
};

LocationServiceState& GetLocationServiceState();
// Back to the load-time record (tests).
void ResetLocationServiceState();

// A heading in degrees turned as the screen is in the orientation: −180 in 2, −270 in 3, −90 in 4,
// kept within [0, 360).
float OrientHeading(int orientation, float heading);
