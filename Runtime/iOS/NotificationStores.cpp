/*
 * Collects what arrives about notifications in one process-wide state, and maps calendar numbers
 * to identifiers and back. Remote payloads are parsed into a record before they are stored, while
 * local ones are kept whole. The getters hand out references or a pointer into the state, not
 * copies, and no lock guards it. Both calendar maps are built from the same table and count, so
 * each is the inverse of the other.
 */
#include "Runtime/iOS/NotificationStores.h"
#include <optional>
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DeviceInformation.h"

namespace
{
struct NotificationStoreState
{
    std::vector<plat::PropertyValue> local;
    std::vector<RemoteNotificationRecord> remote;
    std::optional<plat::PropertyValue::Data> deviceToken;
    std::string registrationError;
};

// The state is built on the first call, so it does not depend on the order in which static objects
// of different sources are initialised.
NotificationStoreState& NotificationStore()
{
    static NotificationStoreState state;
    return state;
}

// An identifier's index is its calendar number, so inserting or reordering entries would renumber
// the calendars. Entries that depend on the system version must stay at the end, because older
// systems get just the first 7.
const char* const kCalendarIdentifiers[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
                                            "japanese", "roc", "persian", "indian", "iso8601"};

// The result must not exceed the table's 11 entries, as both map builders index the table up to
// it. Version "4.0" itself already gets all 11.
int CalendarCountForVersion(const std::string& systemVersion)
{
    return plat::CompareNumericVersions(systemVersion, "4.0") < 0 ? 7 : 11;
}
}

// Sorts a payload into the record. For example, "aps" with the alert "Hi" and badge 3, next to an
// entry "id" of 7, gives alertText "Hi", badge 3, showView still true and a userInfo that holds
// only "id".
void ParseRemoteNotification(RemoteNotificationRecord& record, const plat::PropertyValue& payload)
{
    // Starts from the defaults, so a reused record keeps nothing from an earlier payload.
    record = RemoteNotificationRecord();
    for (const auto& [key, value] : payload.AsDictionary())
    {
        if (key != "aps")
        {
            if (!record.userInfo)
                record.userInfo = std::make_unique<plat::PropertyValue>(plat::PropertyValue::Dictionary());
            (*record.userInfo)[key] = value;
            continue;
        }
        if (const plat::PropertyValue* alert = value.Find("alert"))
        {
            // The alert comes in two shapes: a dictionary with a body and a show-view flag, or the
            // text itself. A dictionary without a body leaves alertText empty.
            if (alert->IsDictionary())
            {
                if (const plat::PropertyValue* body = alert->Find("body"))
                    record.alertText = body->AsString();
                if (const plat::PropertyValue* showView = alert->Find("show-view"))
                    record.showView = showView->AsBool();
            }
            else
            {
                record.alertText = alert->AsString();
            }
        }
        // A payload without a badge leaves 0, so a reader cannot tell it from one that sets the
        // badge to 0.
        if (const plat::PropertyValue* badge = value.Find("badge"))
            record.badge = static_cast<int32_t>(badge->AsInteger());
        if (const plat::PropertyValue* sound = value.Find("sound"))
            record.soundName = sound->AsString();
    }
}

void OrlenReceiveLocalNotification(const plat::PropertyValue& notification)
{
    NotificationStore().local.push_back(notification);
}

void OrlenReceiveRemoteNotification(const plat::PropertyValue& payload)
{
    RemoteNotificationRecord record;
    ParseRemoteNotification(record, payload);
    // Moved because the record's unique_ptr makes it impossible to copy.
    NotificationStore().remote.push_back(std::move(record));
}

void OrlenSetDeviceToken(const plat::PropertyValue::Data& token) { NotificationStore().deviceToken = token; }

void OrlenSetRemoteRegistrationError(const plat::PropertyValue& error)
{
    // A description that is not text counts as missing and gives the fallback. Each call replaces
    // the previous error's text.
    const plat::PropertyValue* description = error.Find("localizedDescription");
    NotificationStore().registrationError =
        (description != nullptr && description->IsString()) ? description->AsString() : "unknown error";
}

const std::vector<plat::PropertyValue>& GetReceivedLocalNotifications() { return NotificationStore().local; }
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications() { return NotificationStore().remote; }

const plat::PropertyValue::Data* GetRemoteNotificationDeviceToken()
{
    const auto& token = NotificationStore().deviceToken;
    // Points into the store: a later token changes what the caller sees, and clearing the stores
    // ends the pointer's validity.
    return token ? &*token : nullptr;
}

const std::string& GetRemoteRegistrationErrorText() { return NotificationStore().registrationError; }

// Also drops the device token and the registration error. References to the two lists stay valid
// and then show empty lists.
void ClearNotificationStores() { NotificationStore() = NotificationStoreState(); }

CalendarByNumberMap MakeCalendarByNumberMap(const std::string& systemVersion)
{
    CalendarByNumberMap map;
    for (int number = 0; number < CalendarCountForVersion(systemVersion); ++number)
        map[number] = kCalendarIdentifiers[number];
    return map;
}

NumberByCalendarMap MakeNumberByCalendarMap(const std::string& systemVersion)
{
    NumberByCalendarMap map;
    for (int number = 0; number < CalendarCountForVersion(systemVersion); ++number)
        map[kCalendarIdentifiers[number]] = number;
    return map;
}

const CalendarByNumberMap& GetCalendarByNumberMap()
{
    static const CalendarByNumberMap map = MakeCalendarByNumberMap(plat::GetDeviceDescription().systemVersion);
    return map;
}

const NumberByCalendarMap& GetNumberByCalendarMap()
{
    static const NumberByCalendarMap map = MakeNumberByCalendarMap(plat::GetDeviceDescription().systemVersion);
    return map;
}
