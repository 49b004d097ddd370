/*
 * Tests how notification payloads, device tokens and registration errors are stored, and how
 * calendar numbers map to identifiers. Payloads are built as property values and either handed to
 * the Orlen entry points, then read back through the getters, or parsed straight into a record.
 * The stores are shared by the whole process, so the fixture empties them before and after each
 * test. The calendar test uses no store and needs no fixture.
 */
#include <gtest/gtest.h>
#include "Runtime/iOS/NotificationStores.h"

namespace
{
class NotificationStoresTest : public testing::Test
{
protected:
    void SetUp() override { ClearNotificationStores(); }
    void TearDown() override { ClearNotificationStores(); }
};
}

TEST_F(NotificationStoresTest, ApsEntriesFillTheRecordAndOtherEntriesTheUserInfo)
{
    plat::PropertyValue payload;
    payload["aps"]["alert"] = "Hello";
    payload["aps"]["badge"] = 3;
    payload["aps"]["sound"] = "chime.caf";
    // An unknown key inside "aps" is dropped, not moved to the user info, which must hold "level"
    // alone.
    payload["aps"]["ignored"] = 1;
    payload["level"] = 12;
    OrlenReceiveRemoteNotification(payload);
    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 1u);
    const RemoteNotificationRecord& record = GetReceivedRemoteNotifications()[0];
    EXPECT_EQ(record.alertText, "Hello");
    EXPECT_TRUE(record.showView);
    EXPECT_EQ(record.badge, 3);
    EXPECT_EQ(record.soundName, "chime.caf");
    // Checked before the dereferences below, because a payload with nothing outside "aps" leaves
    // it null.
    ASSERT_TRUE(record.userInfo);
    EXPECT_EQ(record.userInfo->AsDictionary().size(), 1u);
    EXPECT_EQ(record.userInfo->Find("level")->AsInteger(), 12);
}

TEST_F(NotificationStoresTest, AlertDictionariesPayloadsWithoutApsAndApsAlone)
{
    struct Case
    {
        plat::PropertyValue payload;
        std::string alert;
        bool showView;
        bool hasUserInfo;
    };
    // The alert may be a dictionary instead of plain text: "body" then gives the text and
    // "show-view" the flag. Without a body the text is empty, and without a "show-view" the flag
    // is true. User info appears only when there are entries outside "aps".
    plat::PropertyValue body, noBody, withoutAps, apsAlone;
    body["aps"]["alert"]["body"] = "Text";
    body["aps"]["alert"]["show-view"] = false;
    noBody["aps"]["alert"]["show-view"] = true;
    withoutAps["a"] = 1;
    withoutAps["b"] = "two";
    apsAlone["aps"]["badge"] = 1;
    const Case cases[] = {
        {body, "Text", false, false},
        {noBody, "", true, false},
        {withoutAps, "", true, true},
        {apsAlone, "", true, false},
    };
    for (const Case& c : cases)
    {
        RemoteNotificationRecord record;
        // Text left over from earlier use must be overwritten even when the payload has no alert.
        record.alertText = "stale";
        ParseRemoteNotification(record, c.payload);
        EXPECT_EQ(record.alertText, c.alert);
        EXPECT_EQ(record.showView, c.showView);
        EXPECT_EQ(static_cast<bool>(record.userInfo), c.hasUserInfo);
    }
    RemoteNotificationRecord record;
    ParseRemoteNotification(record, withoutAps);
    EXPECT_EQ(record.userInfo->AsDictionary().size(), 2u);
    EXPECT_EQ(record.badge, 0);
}

TEST_F(NotificationStoresTest, TokensErrorsAndLocalNotificationsAreKeptAsHandedOver)
{
    EXPECT_EQ(GetRemoteNotificationDeviceToken(), nullptr);
    OrlenSetDeviceToken({1, 2});
    OrlenSetDeviceToken({3, 4, 5});
    ASSERT_NE(GetRemoteNotificationDeviceToken(), nullptr);
    // The second token replaces the first; nothing of {1, 2} remains.
    EXPECT_EQ(*GetRemoteNotificationDeviceToken(), (plat::PropertyValue::Data{3, 4, 5}));

    // An error without a "localizedDescription" falls back to a fixed text.
    OrlenSetRemoteRegistrationError(plat::PropertyValue(plat::PropertyValue::Dictionary{}));
    EXPECT_EQ(GetRemoteRegistrationErrorText(), "unknown error");
    plat::PropertyValue error;
    error["localizedDescription"] = "no network";
    OrlenSetRemoteRegistrationError(error);
    EXPECT_EQ(GetRemoteRegistrationErrorText(), "no network");

    plat::PropertyValue local;
    local["alertBody"] = "wake up";
    OrlenReceiveLocalNotification(local);
    // The same notification delivered twice is kept twice, as there is no merging of equal ones.
    OrlenReceiveLocalNotification(local);
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 2u);
}

TEST(NotificationCalendars, NumbersSevenToTenOnlyFromSystemVersionFour)
{
    struct Case
    {
        const char* version;
        size_t count;
    };
    // Below version 4 the maps hold numbers 0 to 6, from 4 on 0 to 10. "10.1" catches a comparison
    // made as text, where it would sort before "4", and "4" covers a version with no minor part.
    for (const Case& c : {Case{"3.2", 7}, Case{"4.0", 11}, Case{"10.1", 11}, Case{"4", 11}})
    {
        const CalendarByNumberMap byNumber = MakeCalendarByNumberMap(c.version);
        const NumberByCalendarMap byCalendar = MakeNumberByCalendarMap(c.version);
        EXPECT_EQ(byNumber.size(), c.count) << c.version;
        EXPECT_EQ(byCalendar.size(), c.count) << c.version;
        // Together with the equal sizes this shows that the two maps are exact inverses.
        for (const auto& [number, identifier] : byNumber)
            EXPECT_EQ(byCalendar.at(identifier), number);
    }
    EXPECT_EQ(MakeCalendarByNumberMap("9.0").at(0), "gregorian");
    EXPECT_EQ(MakeCalendarByNumberMap("9.0").at(10), "iso8601");
}
