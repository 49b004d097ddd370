/*
 * Runs Xvfb as a child process and learns its display number through a pipe: the constructor waits
 * for that answer, and the destructor ends and reaps the child.
 */
#include "Runtime/Testing/Player/XServer.h"
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

ScopedXServer::ScopedXServer(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0)
    {
        m_Error = "no pipe for the display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_Server = fork();
    if (m_Server == 0)
    {
        close(ready[0]);
        // The server picks a free display and writes its number to the pipe once it listens.
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, an Xvfb that exits early gives end of file, and the loop
    // below stops without waiting out the timeout.
    close(ready[1]);
    if (m_Server < 0)
    {
        close(ready[0]);
        m_Error = "no process for the X server";
        return;
    }
    std::string number;
    pollfd waiting{ready[0], POLLIN, 0};
    char digit = 0;
    // A server that has not answered in 20 s is not coming.
    while (poll(&waiting, 1, 20000) > 0 && read(ready[0], &digit, 1) == 1 && digit != '\n')
        number += digit;
    close(ready[0]);
    if (number.empty())
    {
        m_Error = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    m_Display = ":" + number;
}

ScopedXServer::~ScopedXServer()
{
    // Still -1 when the pipe or the fork failed; kill(-1) would signal every process this user may
    // signal.
    if (m_Server <= 0)
        return;
    kill(m_Server, SIGTERM);
    int status = 0;
    waitpid(m_Server, &status, 0);
}
