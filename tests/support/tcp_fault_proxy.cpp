#include "tcp_fault_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string_view>

struct tcp_fault_proxy::link {
    int client = -1;
    int server = -1;
    std::atomic<bool> cut{false};
    std::string from_client;  // bytes of a client packet not yet complete
};

namespace {

int connect_to(unsigned port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether bytes that the server sent after a statement hold its answer: anything but whole
// progress reports. While a long statement such as ALTER TABLE runs, MariaDB sends a client
// that asks for them (the mariadb command does) progress reports, packets that start with
// 0xFF 0xFF 0xFF; the statement is still running then.
bool holds_answer(const char* data, std::size_t size) {
    std::size_t at = 0;
    while (size - at >= 7) {
        const auto* head = reinterpret_cast<const unsigned char*>(data + at);
        const std::size_t length = head[0] | head[1] << 8 | head[2] << 16;
        const bool progress = length >= 3 && head[4] == 0xFF && head[5] == 0xFF && head[6] == 0xFF;
        if (!progress || size - at < 4 + length)
            return true;
        at += 4 + length;
    }
    return at < size;
}

bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

tcp_fault_proxy::tcp_fault_proxy(unsigned server_port) : server_port_(server_port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

tcp_fault_proxy::~tcp_fault_proxy() {
    stopping_ = true;
    stalled_ = false;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    cut_all();
    for (std::thread& thread : threads_)
        thread.join();
    for (auto& pair : links_) {
        ::close(pair->client);
        if (pair->server >= 0)
            ::close(pair->server);
    }
}

void tcp_fault_proxy::cut_after_statement(const std::string& text) {
    std::lock_guard lock(mutex_);
    cut_text_ = text;
    after_answer_ = after_answer::cut;
}

void tcp_fault_proxy::go_down_after_statement(const std::string& text) {
    std::lock_guard lock(mutex_);
    cut_text_ = text;
    after_answer_ = after_answer::go_down;
}

void tcp_fault_proxy::stall_after_statement(const std::string& text) {
    std::lock_guard lock(mutex_);
    cut_text_ = text;
    after_answer_ = after_answer::stall;
}

void tcp_fault_proxy::lose_answer_to_statement(const std::string& text) {
    std::lock_guard lock(mutex_);
    cut_text_ = text;
    after_answer_ = after_answer::lose;
}

void tcp_fault_proxy::lose_statement(const std::string& text) {
    std::lock_guard lock(mutex_);
    cut_text_ = text;
    after_answer_ = after_answer::lose_statement;
}

void tcp_fault_proxy::count_statements(const std::string& text) {
    std::lock_guard lock(mutex_);
    counted_text_ = text;
    counted_ = 0;
}

void tcp_fault_proxy::cut_all() {
    std::lock_guard lock(mutex_);
    for (auto& pair : links_) {
        pair->cut = true;
        ::shutdown(pair->client, SHUT_RDWR);
        ::shutdown(pair->server, SHUT_RDWR);
    }
}

void tcp_fault_proxy::accept_loop() {
    while (!stopping_) {
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        ++accepted_;
        auto pair = std::make_shared<link>();
        pair->client = client;
        pair->server = down_ ? -1 : connect_to(server_port_);
        std::lock_guard lock(mutex_);
        // Gone down: the connection is closed at once (under the lock that the cut of every
        // connection takes, so none slips through).
        if (down_) {
            ::close(pair->client);
            if (pair->server >= 0)
                ::close(pair->server);
            continue;
        }
        links_.push_back(pair);
        threads_.emplace_back([this, pair] { pump(pair); });
    }
}

void tcp_fault_proxy::pump(std::shared_ptr<link> pair) {
    // Set once the matching statement went to the server: its answer is the last thing
    // passed on (on every connection, when the server is to go down or stall).
    bool cut_after_answer = false;
    after_answer then = after_answer::cut;
    char buffer[65536];
    while (!pair->cut && !stopping_) {
        if (stalled_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd watch[2] = {{pair->client, POLLIN, 0}, {pair->server, POLLIN, 0}};
        if (::poll(watch, 2, 20) <= 0)
            continue;
        if (stalled_)
            continue;
        if (watch[0].revents) {
            ssize_t got = ::recv(pair->client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            // Client packets: 3 bytes of length, a sequence byte, then the command; a
            // statement is command 3 followed by its text. A packet goes on once it is whole.
            pair->from_client.append(buffer, static_cast<std::size_t>(got));
            std::size_t whole = 0;
            bool statement_lost = false;
            while (pair->from_client.size() - whole >= 4) {
                const auto* head = reinterpret_cast<const unsigned char*>(pair->from_client.data() + whole);
                const std::size_t length = head[0] | head[1] << 8 | head[2] << 16;
                if (pair->from_client.size() - whole < 4 + length)
                    break;
                const std::string_view payload(pair->from_client.data() + whole + 4, length);
                std::lock_guard lock(mutex_);
                const bool statement = payload.size() > 1 && payload[0] == 3;
                if (statement && !counted_text_.empty() && payload.find(counted_text_, 1) != std::string::npos)
                    ++counted_;
                if (statement && !cut_text_.empty() && payload.find(cut_text_, 1) != std::string::npos) {
                    then = after_answer_;
                    cut_text_.clear();
                    if (then == after_answer::lose_statement) {
                        statement_lost = true;
                        break;
                    }
                    cut_after_answer = true;
                }
                whole += 4 + length;
            }
            const bool passed = send_all(pair->server, pair->from_client.data(), whole);
            pair->from_client.erase(0, whole);
            if (!passed || statement_lost)
                break;
        }
        if (watch[1].revents) {
            ssize_t got = ::recv(pair->server, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            const bool answered = cut_after_answer && holds_answer(buffer, static_cast<std::size_t>(got));
            // The server has answered (so it has run the statement); the answer goes nowhere.
            if (answered && then == after_answer::lose)
                break;
            if (!send_all(pair->client, buffer, static_cast<std::size_t>(got)))
                break;
            // The answer is through; the line goes dead (or everything stalls) before the
            // client can send more.
            if (answered && then == after_answer::stall) {
                cut_after_answer = false;
                stalled_ = true;
            } else if (answered) {
                break;
            }
        }
    }
    // Closed by the destructor only, so that cut_all never meets a number reused meanwhile.
    pair->cut = true;
    ::shutdown(pair->client, SHUT_RDWR);
    ::shutdown(pair->server, SHUT_RDWR);
    if (cut_after_answer && then == after_answer::go_down) {
        down_ = true;
        cut_all();
    }
}
