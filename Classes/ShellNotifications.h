/*
 * Names the shell's notifications as shared string constants, so that poster and observer use the
 * same text; each constant's text equals its own identifier.
 */
#pragma once

// Notifications the shell posts for plug-ins, with the application controller as object.
inline constexpr const char* kOrlenViewWillAppear = "kOrlenViewWillAppear";
inline constexpr const char* kOrlenViewDidAppear = "kOrlenViewDidAppear";
inline constexpr const char* kOrlenViewWillDisappear = "kOrlenViewWillDisappear";
inline constexpr const char* kOrlenViewDidDisappear = "kOrlenViewDidDisappear";
inline constexpr const char* kOrlenInterfaceWillChangeOrientation = "kOrlenInterfaceWillChangeOrientation";
inline constexpr const char* kOrlenInterfaceDidChangeOrientation = "kOrlenInterfaceDidChangeOrientation";
// The six names above pair with the handlers of OrlenViewControllerListener; the five from here on
// have no handler there or in LifeCycleListener.
inline constexpr const char* kOrlenDidReceiveLocalNotification = "kOrlenDidReceiveLocalNotification";
inline constexpr const char* kOrlenDidReceiveRemoteNotification = "kOrlenDidReceiveRemoteNotification";
inline constexpr const char* kOrlenDidRegisterForRemoteNotificationsWithDeviceToken =
    "kOrlenDidRegisterForRemoteNotificationsWithDeviceToken";
inline constexpr const char* kOrlenDidFailToRegisterForRemoteNotificationsWithError =
    "kOrlenDidFailToRegisterForRemoteNotificationsWithError";
inline constexpr const char* kOrlenOnOpenURL = "kOrlenOnOpenURL";
