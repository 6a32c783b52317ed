#pragma once
// Finding and ending a running program by the file name of its executable, as the system's
// process list gives it (on Linux: /proc).
//
// Threads have no such operation: a worker is asked to stop and returns by itself
// (platform/workers.h), never killed, since a thread killed midway may leave a lock held
// or a record half-written.

#include <sys/types.h>

#include <optional>
#include <string>

// The id of the first running process, by ascending id, whose executable's file name
// (without its directory) is `name`: compared byte for byte when `exact_case`, else with
// the ASCII letters of both sides in lower case. 0 when none matches or the process list
// cannot be read. A process whose executable cannot be read (another user's, a kernel
// thread) is known by the name the system keeps for it, which is cut to 15 bytes.
pid_t find_process_by_name(const std::string& name, bool exact_case = false);

// With a name: ends the process that find_process_by_name finds, at once (SIGKILL, as a
// forced end gives it no chance to refuse); true when the signal was delivered, false when
// no process matches or it may not be ended by this user.
// Without a name: ends the calling program (end_program with code 0) and gives true.
bool terminate_process_by_name(const std::optional<std::string>& name = std::nullopt, bool exact_case = false);
