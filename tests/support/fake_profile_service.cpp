/*
 * Runs an HTTP/1.1 server on a loopback port chosen by the kernel, for tests that need a profile
 * service, redirects or misbehaving replies. An acceptor thread hands each connection to its own
 * thread, which reads one request, logs it, picks a reply with reply_for and answers in the way
 * reply.mode asks. The reply tables, lookup counts, request log and thread list are shared between
 * the test and these threads under mutex_. Every socket wait checks stopping_, which the
 * destructor raises before joining the acceptor and then the connection threads.
 */
#include "fake_profile_service.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// A poll or sleep runs at most this long before stopping_ is checked again, so idle waits do not
// hold up the destructor's joins.
constexpr int poll_step_ms = 50;
// A head over 1 MiB ends the connection unanswered; a body is read no further than this, whatever
// Content-Length says.
constexpr std::size_t max_request_bytes = 1u << 20;

const char* reason_of(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may write only part of the data, hence the loop; MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of a SIGPIPE.
bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Waits for input; false when the stop flag rose or the wait failed.
bool wait_readable(int fd, const std::atomic<bool>& stopping) {
    // Polls in steps rather than blocking, so a silent peer cannot keep a thread alive after
    // stopping_ rises; a closed peer also counts as readable, and the following recv returns 0.
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, poll_step_ms);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string trimmed(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

void split_target(logged_request& request) {
    std::string target = request.target;
    for (const char* scheme : {"http://", "https://"})
        if (lower(target).rfind(scheme, 0) == 0) {
            std::size_t slash = target.find('/', std::strlen(scheme));
            target = slash == std::string::npos ? "/" : target.substr(slash);
        }
    std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    request.query = question == std::string::npos ? "" : target.substr(question + 1);
}

// Returns the decoded value of the first pair whose undecoded key matches exactly; a bare or
// missing key gives an empty string.
std::string query_value(const std::string& query, const std::string& key) {
    std::size_t at = 0;
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        std::string pair = query.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == key)
            return percent_decode(equals == std::string::npos ? "" : pair.substr(equals + 1));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

// Connection: close is always sent, so without a length the client can only find the body's end at
// the close.
std::string response_head(const fake_reply& reply, std::optional<std::size_t> length) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
    for (const std::string& line : reply.headers)
        head += line + "\r\n";
    if (length)
        head += "Content-Length: " + std::to_string(*length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

// %2F becomes /, while %G1 or a trailing %4 stay as written; + is not turned into a space.
std::string percent_decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Matches names without case and returns the first match with surrounding spaces removed; absent
// and empty headers both give an empty string.
std::string logged_request::header(const std::string& name) const {
    for (const std::string& line : headers) {
        std::size_t colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name))
            return trimmed(line.substr(colon + 1));
    }
    return {};
}

std::vector<std::string> logged_request::header_names() const {
    std::vector<std::string> names;
    for (const std::string& line : headers)
        names.push_back(line.substr(0, line.find(':')));
    return names;
}

bool logged_request::has_header(const std::string& name) const {
    for (const std::string& line : headers)
        if (lower(line.substr(0, line.find(':'))) == lower(name))
            return true;
    return false;
}

fake_reply redirect_reply(const std::string& location, int status) {
    fake_reply reply;
    reply.status = status;
    reply.headers = {"Location: " + location};
    reply.body = "moved";
    return reply;
}

// Fields are inserted without escaping, so test values must not hold quotes or backslashes; age is
// inserted unquoted and must be number text.
std::string profile_jsonp(const fake_profile& p) {
    return "nickCallback({\"code\":0,\"data\":{\"nick\":\"" + p.nick + "\",\"headUrl\":\"" + p.head_url +
           "\",\"logoIndex\":3,\"city\":\"" + p.city + "\",\"province\":\"" + p.province + "\",\"sign\":\"" + p.sign +
           "\",\"intro\":\"" + p.intro + "\",\"sex\":\"" + p.sex + "\",\"birthday\":\"" + p.birthday +
           "\",\"jifen\":12,\"followed\":false,\"age\":" + p.age + "}});";
}

// Port 0 lets the kernel pick a free port, read back by getsockname; the acceptor starts only once
// port_ is set, and a failure closes the socket and throws.
fake_profile_service::fake_profile_service() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        throw std::runtime_error("fake service: no socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("fake service: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

// stopping_ rises first so every loop ends within a step; the acceptor is joined before
// connections_ is taken, so no thread can be added after the swap.
fake_profile_service::~fake_profile_service() {
    stopping_ = true;
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& connection : connections)
        connection.join();
    ::close(listener_);
}

std::string fake_profile_service::host() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string fake_profile_service::url(const std::string& path) const {
    return "http://" + host() + path;
}

profile_service_settings fake_profile_service::settings() const {
    return {host(), number};
}

std::string fake_profile_service::profile_path() const {
    return std::string("/friend/name/") + number + "/0";
}

// A later call for the same path replaces the earlier reply; the key CONNECT answers CONNECT
// requests whatever their target.
void fake_profile_service::set_reply(const std::string& path, const fake_reply& reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = reply;
}

void fake_profile_service::set_profile(const std::string& yy_number, const std::string& reply_utf8) {
    fake_reply reply;
    reply.headers = {"Content-Type: text/javascript; charset=utf-8"};
    reply.body = reply_utf8;
    set_profile_reply(yy_number, reply);
}

void fake_profile_service::set_profile_reply(const std::string& yy_number, const fake_reply& reply) {
    std::lock_guard lock(mutex_);
    profiles_[yy_number] = reply;
}

// Lookups are counted even for numbers without a stored profile.
int fake_profile_service::lookups_of(const std::string& yy_number) const {
    std::lock_guard lock(mutex_);
    auto found = lookups_.find(yy_number);
    return found == lookups_.end() ? 0 : found->second;
}

std::vector<logged_request> fake_profile_service::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::size_t fake_profile_service::request_count() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

// An empty log records a test failure and still returns an empty request, so the test goes on.
logged_request fake_profile_service::last_request() const {
    std::lock_guard lock(mutex_);
    EXPECT_FALSE(log_.empty()) << "the fake service received no request";
    return log_.empty() ? logged_request() : log_.back();
}

void fake_profile_service::clear_log() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

// Each client gets its own thread, kept under mutex_ so the destructor can join it; a failed
// accept is retried, and a failed poll ends the loop.
void fake_profile_service::accept_loop() {
    while (wait_readable(listener_, stopping_)) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, client] {
            serve(client);
            ::close(client);
        });
    }
}

// Order of choice: CONNECT gets its set reply or 403; the profile path counts a lookup of its name
// value and gives the stored profile or a code 1 callback; any other path gives its set reply or
// 404, ignoring the query.
fake_reply fake_profile_service::reply_for(const logged_request& request) {
    std::lock_guard lock(mutex_);
    if (request.method == "CONNECT") {
        auto found = replies_.find("CONNECT");
        fake_reply refused;
        refused.status = 403;
        return found == replies_.end() ? refused : found->second;
    }
    if (request.path == profile_path()) {
        std::string yy = query_value(request.query, "name");
        ++lookups_[yy];
        auto found = profiles_.find(yy);
        if (found != profiles_.end())
            return found->second;
        fake_reply unknown;
        unknown.body = "nickCallback({\"code\":1,\"data\":null});";
        return unknown;
    }
    auto found = replies_.find(request.path);
    if (found != replies_.end())
        return found->second;
    fake_reply missing;
    missing.status = 404;
    missing.body = "no such page";
    return missing;
}

// Returns unanswered and unlogged when the head grows past 1 MiB, the peer closes before the blank
// line, or stopping_ rises.
void fake_profile_service::serve(int client) {
    std::string received;
    std::size_t head_end = std::string::npos;
    char buffer[16384];
    while ((head_end = received.find("\r\n\r\n")) == std::string::npos) {
        if (received.size() > max_request_bytes || !wait_readable(client, stopping_))
            return;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        received.append(buffer, static_cast<std::size_t>(n));
    }

    logged_request request;
    std::string head = received.substr(0, head_end);
    std::size_t line_start = 0;
    // The first line is the request line and each later line a raw header; the last has no CRLF,
    // since the head was cut before the blank line.
    for (bool first = true;; first = false) {
        std::size_t line_end = head.find("\r\n", line_start);
        std::string line =
            head.substr(line_start, line_end == std::string::npos ? std::string::npos : line_end - line_start);
        if (first)
            request.request_line = line;
        else
            request.headers.push_back(line);
        if (line_end == std::string::npos)
            break;
        line_start = line_end + 2;
    }
    // GET /a HTTP/1.1 gives method GET and target /a; without a second space the target runs to
    // the end of the line.
    std::size_t space = request.request_line.find(' ');
    request.method = request.request_line.substr(0, space);
    std::size_t second = request.request_line.find(' ', space + 1);
    request.target = request.request_line.substr(space + 1, second - space - 1);
    split_target(request);

    std::size_t length = 0;
    if (std::string value = request.header("Content-Length"); !value.empty())
        length = std::stoul(value);
    // Bytes received past the head start the body; a peer that stops early leaves it shorter than
    // Content-Length.
    request.body = received.substr(head_end + 4);
    while (request.body.size() < length && request.body.size() < max_request_bytes) {
        if (!wait_readable(client, stopping_))
            break;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    // The reply is chosen before the request is logged, so a request seen in the log has its
    // lookup already counted.
    fake_reply reply = reply_for(request);
    bool head_only = request.method == "HEAD";
    {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(request));
    }

    // The delay is slept in slices so stopping_ can cut it short.
    const auto answer_at = std::chrono::steady_clock::now() + reply.delay;
    while (std::chrono::steady_clock::now() < answer_at && !stopping_)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            answer_at - std::chrono::steady_clock::now(), std::chrono::milliseconds(poll_step_ms)));
    switch (reply.mode) {
    // held waits for held_released_ or stopping_, then answers as answer does.
    case reply_mode::held:
        while (!held_released_ && !stopping_)
            std::this_thread::sleep_for(std::chrono::milliseconds(poll_step_ms));
        [[fallthrough]];
    case reply_mode::answer:
        // A length is sent only with announce_length, and announced_length, when set, may differ
        // from the real body; HEAD gets the head alone.
        send_all(client, response_head(reply, reply.announce_length
                                                  ? std::optional(reply.announced_length.value_or(reply.body.size()))
                                                  : std::nullopt) +
                             (head_only ? "" : reply.body));
        break;
    case reply_mode::silent:
        // Keeps the connection open and quiet until the client gives up.
        while (wait_readable(client, stopping_))
            if (::recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        break;
    // Sends trickle_total bytes in trickle_piece slices, one per trickle_interval, padded with x
    // past the body: body abc, piece 2, total 5 sends ab, cx, x.
    case reply_mode::trickle: {
        if (!send_all(client, response_head(reply, std::nullopt)))
            break;
        for (std::size_t sent = 0; sent < reply.trickle_total && !stopping_; sent += reply.trickle_piece) {
            std::string piece = sent < reply.body.size() ? reply.body.substr(sent, reply.trickle_piece) : "";
            piece.resize(std::min(reply.trickle_piece, reply.trickle_total - sent), 'x');
            if (!send_all(client, piece))
                break;
            std::this_thread::sleep_for(reply.trickle_interval);
        }
        break;
    }
    // Announces the full length but sends half the body, so the client sees the connection end
    // short of it.
    case reply_mode::close_mid_body:
        send_all(client, response_head(reply, reply.body.size()) + reply.body.substr(0, reply.body.size() / 2));
        break;
    case reply_mode::unannounced_cut:
        send_all(client, response_head(reply, std::nullopt) + reply.body.substr(0, reply.body.size() / 2));
        break;
    // Chunks of 1000 bytes with hex sizes: 2500 bytes go as 3e8, 3e8, 1f4 then the 0 end chunk,
    // which chunked_cut omits after sending only half.
    case reply_mode::chunked:
    case reply_mode::chunked_cut: {
        fake_reply chunked = reply;
        chunked.headers.push_back("Transfer-Encoding: chunked");
        const bool whole = reply.mode == reply_mode::chunked;
        const std::string body = whole ? reply.body : reply.body.substr(0, reply.body.size() / 2);
        std::string sent = response_head(chunked, std::nullopt);
        for (std::size_t at = 0; at < body.size(); at += 1000) {
            const std::string piece = body.substr(at, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            sent += size + piece + "\r\n";
        }
        if (whole)
            sent += "0\r\n\r\n";
        send_all(client, sent);
        break;
    }
    }
    ::shutdown(client, SHUT_RDWR);
}

// Encodes a solid-colour PNG through an in-memory buffer, for tests that need real image bytes.
std::string png_picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
