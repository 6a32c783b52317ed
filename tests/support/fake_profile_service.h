#pragma once
// A fake YY profile service on 127.0.0.1 at a free port, for the web layer's tests. It
// logs every request (request line, header lines in order, body), answers the profile
// path per YY number (counting the look-ups of each) and any other path with a reply
// that a test sets; unknown paths get 404. It also serves as an HTTP proxy: a request in
// absolute form is answered by the path of its address, and a CONNECT by the reply set
// for "CONNECT" (a 403 when none is).
//
// Replies can misbehave on purpose: stay silent, trickle a body without end, close in the
// middle of the body (with or without announcing its length), announce a wrong length, or
// send the body in chunks, whole or cut. Each connection carries one exchange
// ("Connection: close").

#include "net/profile_service.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct logged_request {
    std::string request_line;
    std::string method;
    std::string target;  // as on the request line
    std::string path;    // without query; for a proxy request, without scheme and host
    std::string query;
    std::vector<std::string> headers;  // "Name: value" as received, in order
    std::string body;

    // The value of the first header of that name (case ignored); empty when none.
    std::string header(const std::string& name) const;
    std::vector<std::string> header_names() const;
    bool has_header(const std::string& name) const;
};

enum class reply_mode {
    answer,           // status, headers and the whole body
    silent,           // reads the request, then says nothing until the client leaves
    trickle,          // headers, then pieces of the body and of "x" after it, up to trickle_total
    close_mid_body,   // announces the whole body, sends half, closes
    unannounced_cut,  // no length, no chunks: sends half the body, closes
    chunked,          // the whole body in chunks, closing chunk included
    chunked_cut,      // half the body in chunks, then closes without the closing chunk
    held,             // answers as `answer` once the service lets held replies go
};

struct fake_reply {
    int status = 200;
    std::vector<std::string> headers;  // extra lines: Set-Cookie, Location, Content-Type...
    std::string body;
    reply_mode mode = reply_mode::answer;
    // How long the service thinks before it answers (any mode), as a slow service does.
    std::chrono::milliseconds delay{0};
    std::size_t trickle_piece = 4096;
    std::chrono::milliseconds trickle_interval{5};
    std::size_t trickle_total = 4u << 20;
    // For `answer`: the Content-Length announced instead of the body's own, or none at all
    // (the body then ends where the connection closes).
    std::optional<std::size_t> announced_length;
    bool announce_length = true;
};

fake_reply redirect_reply(const std::string& location, int status = 302);

// The fields of a profile reply, UTF-8.
struct fake_profile {
    std::string nick = "小明";
    std::string head_url;
    std::string city = "广州";
    std::string province = "广东";
    std::string sign = "签名";
    std::string intro = "自我介绍";
    std::string sex = "1";
    std::string birthday = "1990-01-02";
    std::string age = "34";
};
// The bytes of a PNG picture of that size, for a head picture to serve.
std::string png_picture(int width, int height);

// The JSONP reply with the keys in the service's order, values written as they are
// (escapes included). UTF-8.
std::string profile_jsonp(const fake_profile& profile);

class fake_profile_service {
public:
    fake_profile_service();
    ~fake_profile_service();
    fake_profile_service(const fake_profile_service&) = delete;
    fake_profile_service& operator=(const fake_profile_service&) = delete;

    int port() const { return port_; }
    std::string host() const;                        // "127.0.0.1:port"
    std::string url(const std::string& path) const;  // "http://127.0.0.1:port" + path
    static constexpr const char* number = "7654321";
    // The settings that point the look-ups here.
    profile_service_settings settings() const;
    std::string profile_path() const;  // "/friend/name/7654321/0"

    void set_reply(const std::string& path, const fake_reply& reply);
    // What the profile path answers for this YY number (the decoded `name`); a number
    // without one gets a reply that holds none of the markers.
    void set_profile(const std::string& yy_number, const std::string& reply_utf8);
    void set_profile_reply(const std::string& yy_number, const fake_reply& reply);
    int lookups_of(const std::string& yy_number) const;
    // Held replies (those waiting now and those to come) are answered from now on.
    void release_held() { held_released_ = true; }

    std::vector<logged_request> requests() const;
    std::size_t request_count() const;
    // The last request; fails the test when there was none.
    logged_request last_request() const;
    void clear_log();

private:
    void accept_loop();
    void serve(int client);
    fake_reply reply_for(const logged_request& request);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_released_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<logged_request> log_;
    std::map<std::string, fake_reply> replies_;
    std::map<std::string, fake_reply> profiles_;
    std::map<std::string, int> lookups_;
};

// Percent-decoding of a query value.
std::string percent_decode(const std::string& text);
