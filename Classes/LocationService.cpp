#include "Classes/LocationService.h"

#include <cmath>
#include "Classes/MotionSensors.h"
#include "Classes/OrlenAppController.h"
#include "Runtime/iOS/SensorInput.h"

LocationServiceState& GetLocationServiceState()
{
    static LocationServiceState state;
    return state;
}

void ResetLocationServiceState()
{
    GetLocationServiceState() = LocationServiceState();
}

float OrientHeading(int orientation, float heading)
{
    float offset = 0.0f;
    switch (orientation)
    {
        case 2: offset = -180.0f; break;
        case 3: offset = -270.0f; break;
        case 4: offset = -90.0f; break;
        default: break;
    }
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

void LocationServiceDelegate::DidUpdateLocations(plat::LocationManager&, const std::vector<plat::Location>& locations)
{
    GetLocationServiceState().locationStatus = kLocationServiceRunning;
    if (locations.empty())
        return;
    const plat::Location& last = locations.back();
    StoreLocation(last.timestamp, float(last.latitude), float(last.longitude), float(last.altitude),
                  float(last.horizontalAccuracy), float(last.verticalAccuracy));
}

void LocationServiceDelegate::DidUpdateHeading(plat::LocationManager&, const plat::Heading& heading)
{
    GetLocationServiceState().headingStatus = kLocationServiceRunning;
    float x = float(heading.x), y = float(heading.y);
    const float z = float(heading.z);
    if (OrientationCompensation())
        OrientMotionVector(OrlenCurrentOrientation(), x, y);
    float magnetic = float(heading.magneticHeading);
    if (OrientationCompensation())
        magnetic = OrientHeading(OrlenCurrentOrientation(), magnetic);
    float trueHeading = float(heading.trueHeading);
    if (OrientationCompensation())
        trueHeading = OrientHeading(OrlenCurrentOrientation(), trueHeading);
    StoreHeading(magnetic, trueHeading, x, y, z, heading.timestamp);
}

void LocationServiceDelegate::DidFailWithError(plat::LocationManager&, const std::string&)
{
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = kLocationServiceFailed;
    state.headingStatus = kLocationServiceFailed;
}
