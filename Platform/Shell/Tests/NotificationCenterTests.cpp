/*
 * Exercises the notification center through observers that record what reaches them. Observers are
 * identified by address, so plain local integers serve as their keys, and one observer may be
 * registered under several names.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/NotificationCenter.h"

TEST(PlatformNotificationCenter, DeliversToTheObserversOfTheNameInOrderWithSenderAndUserInfo)
{
    plat::NotificationCenter center;
    std::vector<std::string> seen;
    int observerA = 0, observerB = 0, sender = 0;
    center.AddObserver(&observerA, "Ping", [&](const plat::Notification& n) {
        seen.push_back("A:" + n.userInfo.Find("text")->AsString());
        EXPECT_EQ(n.object, &sender);
    });
    center.AddObserver(&observerB, "Ping", [&](const plat::Notification&) { seen.push_back("B"); });
    center.AddObserver(&observerB, "Other", [&](const plat::Notification&) { seen.push_back("other"); });

    plat::PropertyValue info;
    info["text"] = "hello";
    center.Post("Ping", &sender, info);
    // The observer of "Other" stays silent, and the order is that of registration.
    EXPECT_EQ(seen, (std::vector<std::string>{"A:hello", "B"}));

    center.RemoveObserver(&observerA, "Ping");
    EXPECT_FALSE(center.IsObserving(&observerA, "Ping"));
    center.RemoveObserver(&observerA, "Never"); // removing what is not there is harmless
    seen.clear();
    center.Post("Ping", &sender, info);
    EXPECT_EQ(seen, (std::vector<std::string>{"B"}));

    // Without a name the observer is dropped from each name it was registered for, here both
    // "Ping" and "Other".
    center.RemoveObserver(&observerB);
    seen.clear();
    center.Post("Ping", &sender);
    center.Post("Other", &sender);
    EXPECT_TRUE(seen.empty());
}

TEST(PlatformNotificationCenter, AnObserverAddedDuringAPostHearsOnlyLaterPosts)
{
    plat::NotificationCenter center;
    int late = 0, first = 0, lateCalls = 0;
    center.AddObserver(&first, "N", [&](const plat::Notification&) {
        // This block runs on both posts; the check keeps the second from registering the late
        // observer twice, which could blur the expected count of 1.
        if (!center.IsObserving(&late, "N"))
            center.AddObserver(&late, "N", [&](const plat::Notification&) { ++lateCalls; });
    });
    center.Post("N", nullptr);
    EXPECT_EQ(lateCalls, 0);
    center.Post("N", nullptr);
    EXPECT_EQ(lateCalls, 1);
}
