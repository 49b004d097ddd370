#pragma once

class MonoBehaviour;

// The behaviour of the camera or microphone authorisation dialog, which the immediate-mode GUI
// serves alone while a request is pending. The authorisation state starts with no request and
// nothing in this system raises one, so there is never a dialog: always null.
MonoBehaviour* GetUserAuthorizationDialog();
