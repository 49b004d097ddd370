#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/PropertyValue.h"

// What the application delegate hands over about local and remote notifications. The stores only
// grow; nothing in the engine reads them yet. Main thread.

struct RemoteNotificationRecord
{
    std::string alertText;
    bool showView = true;
    int32_t badge = 0;
    std::string soundName;
    // Every top-level payload entry but "aps"; null until the first such entry.
    std::unique_ptr<plat::PropertyValue> userInfo;
};

void OrlenReceiveLocalNotification(const plat::PropertyValue& notification);
void OrlenReceiveRemoteNotification(const plat::PropertyValue& payload);
void OrlenSetDeviceToken(const plat::PropertyValue::Data& token);
// The error's "localizedDescription", or "unknown error" without one.
void OrlenSetRemoteRegistrationError(const plat::PropertyValue& error);

void ParseRemoteNotification(RemoteNotificationRecord& record, const plat::PropertyValue& payload);

const std::vector<plat::PropertyValue>& GetReceivedLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications();
// Null before the first registration.
const plat::PropertyValue::Data* GetRemoteNotificationDeviceToken();
const std::string& GetRemoteRegistrationErrorText();
// Empties the stores (tests).
void ClearNotificationStores();

// The calendar numbering 0 to 10 and the platform's calendar identifiers; 7 to 10 exist only
// from system version "4.0" on. Built once, on first use, for the device's system version.
using CalendarByNumberMap = std::map<int, std::string>;
using NumberByCalendarMap = std::map<std::string, int>;
CalendarByNumberMap MakeCalendarByNumberMap(const std::string& systemVersion);
NumberByCalendarMap MakeNumberByCalendarMap(const std::string& systemVersion);
const CalendarByNumberMap& GetCalendarByNumberMap();
const NumberByCalendarMap& GetNumberByCalendarMap();
