#pragma once
// A TCP proxy of the tests' own between a program and the MariaDB server, on 127.0.0.1 at a
// free port, that can fail the way a network does: cut every connection just after the
// server answered a chosen statement (or go down, or stall, then), lose that statement or
// its answer, or stall (hold every byte) for a while.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class tcp_fault_proxy {
public:
    explicit tcp_fault_proxy(unsigned server_port);
    ~tcp_fault_proxy();
    tcp_fault_proxy(const tcp_fault_proxy&) = delete;
    tcp_fault_proxy& operator=(const tcp_fault_proxy&) = delete;

    unsigned port() const { return port_; }

    // Once the server has answered a statement whose text contains `text` (UTF-8), that
    // connection is closed, before the client can send anything more. Once only. Meant for
    // statements whose answer is one packet (INSERT, UPDATE, GET_LOCK, ALTER TABLE: the
    // progress reports that come while it runs are passed on, and are no answer).
    void cut_after_statement(const std::string& text);
    // The same, but then the server is gone: every connection is cut, and connections that
    // come later are closed at once.
    void go_down_after_statement(const std::string& text);
    // Once the server has answered such a statement, everything stalls (set_stalled(true)):
    // the server stops answering in the middle of a unit.
    void stall_after_statement(const std::string& text);
    // The server gets such a statement and runs it, but its answer never reaches the client:
    // the connection is closed instead (a COMMIT done whose answer was lost).
    void lose_answer_to_statement(const std::string& text);
    // Such a statement never reaches the server: the connection is closed instead (a
    // COMMIT lost on its way).
    void lose_statement(const std::string& text);
    // From now on counts the statements whose text contains `text` (UTF-8), on every
    // connection.
    void count_statements(const std::string& text);
    int counted_statements() const { return counted_; }
    // True while everything stalls.
    bool stalled() const { return stalled_; }
    // Closes every open connection now.
    void cut_all();
    // While stalled, nothing is passed on in either direction.
    void set_stalled(bool stalled) { stalled_ = stalled; }
    // Connections accepted so far.
    int accepted() const { return accepted_; }

private:
    struct link;
    void accept_loop();
    void pump(std::shared_ptr<link> pair);

    unsigned server_port_;
    unsigned port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<int> accepted_{0};
    enum class after_answer { cut, go_down, stall, lose, lose_statement };
    after_answer after_answer_ = after_answer::cut;  // guarded by mutex_
    std::atomic<bool> down_{false};
    std::mutex mutex_;
    std::string cut_text_;
    std::string counted_text_;  // guarded by mutex_
    std::atomic<int> counted_{0};
    std::vector<std::shared_ptr<link>> links_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};
