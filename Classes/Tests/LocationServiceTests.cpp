#include <gtest/gtest.h>
#include <memory>
#include "Classes/LocationService.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Runtime/iOS/SensorInput.h"

namespace
{
plat::Location At(double timestamp, double latitude)
{
    plat::Location location;
    location.timestamp = timestamp;
    location.latitude = latitude;
    location.longitude = 13.4;
    location.altitude = 34.0;
    location.horizontalAccuracy = 65.0;
    location.verticalAccuracy = 10.0;
    return location;
}

plat::Heading Toward(double magnetic, double trueHeading)
{
    plat::Heading heading;
    heading.magneticHeading = magnetic;
    heading.trueHeading = trueHeading;
    heading.x = 1;
    heading.y = 0;
    heading.z = 5;
    heading.timestamp = 1.7e9;
    return heading;
}
} // namespace

TEST(LocationHeading, HeadingsTurnAsTheScreenAndStayWithinAFullCircle)
{
    struct Case
    {
        int orientation;
        float heading, expected;
    };
    const Case cases[] = {{1, 350, 350}, {1, -1, 359}, {2, 350, 170}, {2, -1, 179}, {3, 0, 90},
                          {4, 100, 10},  {0, 10, 10},  {5, 10, 10},   {1, 360, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(OrientHeading(c.orientation, c.heading), c.expected) << c.orientation << " " << c.heading;
}

TEST_F(ShellTest, TheLocationDelegateKeepsTheLatestUpdatesAndTheStatuses)
{
    LocationServiceState& state = GetLocationServiceState();
    EXPECT_EQ(state.locationStatus, 0);
    EXPECT_EQ(state.desiredAccuracy, 1000.0f);
    EXPECT_EQ(state.distanceFilter, 500.0f);
    state.locationManager = std::make_unique<plat::LocationManager>();
    state.delegate = std::make_unique<LocationServiceDelegate>();
    plat::LocationManager& manager = *state.locationManager;
    manager.SetDelegate(state.delegate.get());
    EXPECT_FALSE(state.delegate->ShouldDisplayHeadingCalibration(manager));

    StartApp();
    manager.ReportLocations({At(1.0, 10.0), At(2.0, 20.0), At(1.7e9, 52.5)});
    EXPECT_EQ(state.locationStatus, kLocationServiceRunning);
    EXPECT_EQ(state.headingStatus, 0) << "each status follows its own updates";
    EXPECT_EQ(GetLocationRecord().latitude, 52.5f) << "only the last location of an update is kept";
    EXPECT_EQ(GetLocationRecord().timestamp, 1.7e9);
    EXPECT_EQ(GetLocationRecord().horizontalAccuracy, 65.0f);

    struct Case
    {
        int orientation;
        float rawX, rawY, magnetic;
    };
    for (const Case c : {Case{3, 0, 1, 90}, Case{4, 0, -1, 10}})
    {
        m_Controller->OrientInterface(c.orientation);
        manager.ReportHeading(Toward(c.orientation == 3 ? 0 : 100, 180));
        const HeadingRecord heading = GetHeadingRecord();
        EXPECT_EQ(heading.rawX, c.rawX) << c.orientation;
        EXPECT_EQ(heading.rawY, c.rawY) << c.orientation;
        EXPECT_EQ(heading.rawZ, 5.0f) << "z is never turned";
        EXPECT_FLOAT_EQ(heading.magneticHeading, c.magnetic) << c.orientation;
        EXPECT_EQ(heading.timestamp, 1.7e9);
    }
    EXPECT_FLOAT_EQ(GetHeadingRecord().trueHeading, 90.0f) << "the true heading turns the same way";
    EXPECT_EQ(state.headingStatus, kLocationServiceRunning);

    manager.ReportFailure("kCLErrorDenied");
    EXPECT_EQ(state.locationStatus, kLocationServiceFailed);
    EXPECT_EQ(state.headingStatus, kLocationServiceFailed);
    EXPECT_EQ(GetLocationRecord().latitude, 52.5f) << "a failure keeps what was stored";
    EXPECT_FLOAT_EQ(GetHeadingRecord().magneticHeading, 10.0f);

    manager.ReportHeading(Toward(0, 0));
    EXPECT_EQ(state.headingStatus, kLocationServiceRunning) << "a later update sets its own status back";
    EXPECT_EQ(state.locationStatus, kLocationServiceFailed);
}
