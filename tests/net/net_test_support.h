#pragma once
// Small helpers shared by the web layer's tests.

#include "fake_profile_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int closed_port();

// The header lines of a request after Host, which libcurl always puts first.
std::vector<std::string> lines_after_host(const logged_request& request);

// A reply that drips its body, two bytes a second without end: it never trips a stall
// limit, only a limit on the whole exchange.
fake_reply dripping_reply();

// Seconds since `start`.
double seconds_since(std::chrono::steady_clock::time_point start);

// "a\r\nb" for {"a", "b"}.
std::string crlf_joined(const std::vector<std::string>& lines);
