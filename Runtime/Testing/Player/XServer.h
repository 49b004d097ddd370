#pragma once
#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb, from the package list) on a free display: real windows
// for the player's window layer without a desktop. Stopped when it goes.
class ScopedXServer
{
public:
    // width x height x 24 bits; Started() tells whether the server came up.
    explicit ScopedXServer(int width = 1280, int height = 800);
    ~ScopedXServer();
    ScopedXServer(const ScopedXServer&) = delete;
    ScopedXServer& operator=(const ScopedXServer&) = delete;

    bool Started() const { return !m_Display.empty(); }
    // ":N", for DISPLAY.
    const std::string& Display() const { return m_Display; }
    // Why it did not start.
    const std::string& Error() const { return m_Error; }

private:
    pid_t m_Server = -1;
    std::string m_Display;
    std::string m_Error;
};
