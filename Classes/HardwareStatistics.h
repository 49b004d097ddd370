#pragma once
#include <string>

class WWW;

// The once-per-installation hardware report: at graphics start-up one form-encoded POST of the
// device's hardware, graphics, engine and application details to the statistics endpoint, with a
// salted MD5 digest of the identifying fields. Fire and forget: nothing reads the answer.

// The engine-global holder of the report's one download, or null.
struct HardwareStatsRequest
{
    WWW* download = nullptr;
};
HardwareStatsRequest& GetHardwareStatsRequest();

// Only in an interactive run, with the player settings' submitAnalytics set and the "StatsDone"
// preference not yet yes. Sets "StatsDone" before it sends, so a failed request is not repeated.
void SendHardwareStatistics(HardwareStatsRequest& holder);
// At shutdown: drops the engine's reference on the download.
void ReleaseHardwareStatsRequest(HardwareStatsRequest& holder);

// Blank as "+"; control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+ as "%" and two lower-case hex
// digits; everything else as it is.
std::string UrlEscapeFormValue(const std::string& text);
// The version text with the driver text cut out: a match at index 2 or later goes with the
// character before it; a match at 0 or 1, or an empty driver text, leaves the version as it is.
std::string CutDriverFromVersion(const std::string& version, const std::string& driver);
// The form text of the report, the fields in their order (every value escaped).
std::string BuildHardwareStatsForm();

// Where the report goes, and the digest's salt: settings, so that a build (or a test) can point
// them elsewhere. The address's path ends in "HWStats.cgi".
void SetHardwareStatsAddress(const std::string& address);
const std::string& GetHardwareStatsAddress();
void SetHardwareStatsSalt(const std::string& salt);
const std::string& GetHardwareStatsSalt();
