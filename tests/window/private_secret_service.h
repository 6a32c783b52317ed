#pragma once
// A desktop secret store of the test's own: a private D-Bus session bus on which
// gnome-keyring-daemon starts on demand with a fresh, unlocked keyring. The process's
// DBUS_SESSION_BUS_ADDRESS points at it from then on. Both daemons end when the test
// process ends (never before: the process's bus connection must not see its bus go away).

#include "platform/secret_store.h"

#include <string>

// Starts the bus once per process; later calls give the first outcome. False, with the
// reason, when dbus-daemon or gnome-keyring-daemon is missing or the bus does not start.
bool start_private_secret_service(std::string& why_not);

// The secret store's calls, waited for as a test waits (the GUI thread handles events
// meanwhile, until the answer or the store's own time-out).
secret_lookup read_secret_now(const std::string& key);
bool store_secret_now(const std::string& key, const std::string& value);
