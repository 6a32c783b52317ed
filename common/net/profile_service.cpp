/*
 * Reads the profile service's host and path number from the ini section, and keeps each default
 * unless the value passes its check. The settings are cached behind a mutex for the look-ups. They
 * load lazily on the first call to active_profile_service_settings and can be replaced at any time
 * with set_active_profile_service_settings. profile_lookup_url builds the request address from
 * whichever settings it is given.
 */
#include "net/profile_service.h"

#include "db/connection_settings.h"
#include "net/url_parts.h"
#include "platform/logging.h"
#include "text/encoding.h"
#include "text/gbk_text.h"

#include <mutex>
#include <optional>

namespace {

std::mutex active_mutex;
std::optional<profile_service_settings> active;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A host name or address with an optional ":port": nothing that could start a path, a
// query or credentials.
bool is_host_and_port(const std::string& text) {
    if (text.empty())
        return false;
    std::size_t colon = text.find(':');
    std::string host = text.substr(0, colon);
    if (host.empty())
        return false;
    // Only ASCII letters, digits, hyphens and dots may come before the colon, so a '/', '@', '?'
    // or '#' makes the whole value unusable.
    for (char c : host)
        if (!(is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.'))
            return false;
    if (colon == std::string::npos)
        return true;
    std::string port = text.substr(colon + 1);
    // Allowing at most five digits keeps std::stoi from overflowing; the range check then drops 0
    // and 65536 to 99999, so "host:70000" is refused.
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port)
        if (!is_digit(c))
            return false;
    int value = std::stoi(port);
    return value > 0 && value < 65536;
}

bool is_seven_digits(const std::string& text) {
    if (text.size() != 7)
        return false;
    for (char c : text)
        if (!is_digit(c))
            return false;
    return true;
}

}  // namespace

profile_service_settings load_profile_service_settings(const std::string& ini_path) {
    profile_service_settings settings;
    const connection_ini_section profile = read_connection_ini_section(ini_path, "profile");
    if (!profile.problem.empty())
        qCWarning(log_net, "profile service settings not read, the defaults stand: %s", profile.problem.c_str());
    if (std::string host = profile.value("host"); is_host_and_port(host))
        settings.host = host;
    if (std::string number = profile.value("number"); is_seven_digits(number))
        settings.number = number;
    return settings;
}

profile_service_settings active_profile_service_settings() {
    std::lock_guard lock(active_mutex);
    // The file is loaded under the lock, so two first callers read it only once; every caller gets
    // its own copy of the settings.
    if (!active)
        active = load_profile_service_settings(connection_settings_path());
    return *active;
}

void set_active_profile_service_settings(const profile_service_settings& settings) {
    std::lock_guard lock(active_mutex);
    active = settings;
}

std::string profile_lookup_url(const std::string& yy_number, const profile_service_settings& service) {
    return "http://" + service.host + "/friend/name/" + service.number +
           "/0?callback=nickCallback&name=" + percent_encode(gbk_to_utf8(yy_number));
}
