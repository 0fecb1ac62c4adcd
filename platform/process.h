// The running program as a process among others (Windows builds): its command line, whether it
// has administrator rights, starting it again with them, and waiting for an earlier process of it
// to end. The records build on both sides, for the portable code that decides with them; the
// functions exist on Windows only.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One process, also after it has ended and its id has gone to another: the id with the time the
// process was created (the system's count of 100 ns).
struct ProcessId {
    uint32_t id = 0;
    uint64_t creationTime = 0;
};

struct AdministratorRights {
    bool elevated = false;    // the program runs with administrator rights
    bool canElevate = false;  // the system can start a program with them (it asks the user)
};

enum class Start {
    Started,   // the new process runs
    Declined,  // the user refused the system's prompt
    Failed,    // lastError() says why
};

// Returns the command line as the system keeps it, in UTF-8.
std::string commandLine();

ProcessId currentProcess();

// Returns once that process has ended, at once when no process has its id and creation time,
// and in any case after `milliseconds`. A process that the system refuses to show (one of another
// user) is asked after again until it has gone.
void waitForProcessEnd(const ProcessId& process, uint32_t milliseconds);

AdministratorRights administratorRights();

// Starts `program` with `parameters` (one command-line string) in the folder `folder`, with
// administrator rights; the system asks the user first, over the window `owner` (an HWND).
Start startAsAdministrator(const std::string& program, const std::string& parameters,
                           const std::string& folder, uintptr_t owner);

}  // namespace platform
