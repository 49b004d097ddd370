#pragma once
#include <string>
#include <sys/types.h>

// The folder temporary files go in, chosen as programs that make them choose it: $TMPDIR when it is
// set and not empty, else the fallback (/tmp). Every test, benchmark and fuzz target that writes
// files asks here, and so do the folders below.
std::string TemporaryDirectory(const char* fallback = "/tmp");

// A fresh folder "orlen-<name>-XXXXXX" in the temporary directory, removed with everything in it
// when the object goes, by the process that made it: a child forked with a copy of the object (a
// test's fork, a "fast" death test) that runs its destructors leaves the folder to its parent.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const char* name = "files");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string Join(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
    pid_t m_Owner;
};

// For the main of a test program, before any test runs: the process makes a folder of its own in the
// temporary directory and makes it the TMPDIR of itself and of every process it starts, with a home
// and XDG folders inside it (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR), so that no test touches its user's files; the folder goes with everything in it
// when the process exits. A death test's child runs the test again and ends inside its statement,
// before the destructors that would remove what it made; a program a test runs may be killed: what
// they leave goes with the folder of the process that started them.
void UseOwnTemporaryDirectoryUntilExit();

// The variables of a user's environment that would send a library's per-user files elsewhere than the
// XDG folders; the test programs unset them.
extern const char* const kUserFolderSettings[6];
