#pragma once
// Ports on 127.0.0.1 for the network tests' own servers.

// A port where nothing listens now: bound by the system's choice, then closed again.
int free_loopback_port();
// True when something accepts a connection on that port.
bool loopback_port_accepts(int port);
