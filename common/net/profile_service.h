#pragma once
// Where the YY profile service is: section "profile" of connection.ini beside the
// executables, keys "host" (a host name, optionally with ":port") and "number" (the
// seven digits of the service's path). A missing or unusable value takes our neutral
// default, which names no real service: the host lies under the reserved ".invalid"
// domain, so that an unconfigured look-up fails at once and finds nothing.

#include <string>

inline constexpr const char* default_profile_host = "yy-profile.invalid";
inline constexpr const char* default_profile_number = "0000000";

struct profile_service_settings {
    std::string host = default_profile_host;
    std::string number = default_profile_number;
};

profile_service_settings load_profile_service_settings(const std::string& ini_path);

// The settings the look-ups use: loaded from connection_settings_path() on first use;
// tests put their own in place.
profile_service_settings active_profile_service_settings();
void set_active_profile_service_settings(const profile_service_settings& settings);

// "http://" host "/friend/name/" number "/0?callback=nickCallback&name=" and the YY
// number, percent-encoded (its UTF-8 bytes), so that it cannot change the query.
std::string profile_lookup_url(const std::string& yy_number,
                               const profile_service_settings& service = active_profile_service_settings());
