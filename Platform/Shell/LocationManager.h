#pragma once
#include <string>
#include <vector>

namespace plat
{
// The platform's accuracy constant for a kilometre, in metres.
inline constexpr double kLocationAccuracyKilometer = 1000.0;

struct Location
{
    double timestamp = 0.0; // seconds since 1970-01-01 00:00 UTC
    double latitude = 0.0;  // degrees
    double longitude = 0.0;
    double altitude = 0.0; // metres
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
};

struct Heading
{
    double magneticHeading = 0.0; // degrees
    double trueHeading = 0.0;
    double x = 0.0, y = 0.0, z = 0.0; // raw magnetometer values
    double timestamp = 0.0;           // seconds since 1970-01-01 00:00 UTC
};

class LocationManager;

// What a location manager tells its delegate, on the main thread.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void DidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) = 0;
    virtual void DidUpdateHeading(LocationManager& manager, const Heading& heading) = 0;
    virtual bool ShouldDisplayHeadingCalibration(LocationManager& manager) = 0;
    virtual void DidFailWithError(LocationManager& manager, const std::string& error) = 0;
};

// The device's location and heading service for one client. The desktop has no positioning: the
// updates a manager reports are the ones tests hand it.
class LocationManager
{
public:
    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    LocationManagerDelegate* GetDelegate() const { return m_Delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    double GetDesiredAccuracy() const { return m_DesiredAccuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double GetDistanceFilter() const { return m_DistanceFilter; }

    // The device's reports, passed to the delegate.
    void ReportLocations(const std::vector<Location>& locations)
    {
        if (m_Delegate != nullptr)
            m_Delegate->DidUpdateLocations(*this, locations);
    }
    void ReportHeading(const Heading& heading)
    {
        if (m_Delegate != nullptr)
            m_Delegate->DidUpdateHeading(*this, heading);
    }
    void ReportFailure(const std::string& error)
    {
        if (m_Delegate != nullptr)
            m_Delegate->DidFailWithError(*this, error);
    }

private:
    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = 0.0;
    double m_DistanceFilter = 0.0;
};
}
