#pragma once
// Serialises the clock-in actions of one YY number, so that two presses (or two clock-in
// programs) cannot both pass the same test and write twice. Across processes the lock is
// a named lock of the server (GET_LOCK). A server lock belongs to the session and a
// session takes it again without waiting, and all threads of a program share its one
// connection, so the threads of this process also queue on a lock of their own first.
//
// Held only while the action works on the database, never while a message box is open.

#include <chrono>
#include <memory>
#include <string>

struct db_connection;
class db_session_pin;

class member_lock {
public:
    member_lock(const member_lock&) = delete;
    member_lock& operator=(const member_lock&) = delete;
    ~member_lock();

    // Takes the lock of `yy` (GBK, as typed) on the connection; none when it could not be
    // taken within `patience` or the server refused.
    static std::unique_ptr<member_lock> acquire(db_connection* connection, const std::string& yy,
                                                std::chrono::milliseconds patience = std::chrono::seconds(10));

    // The server lock's name for a number's comparison key (attendance_yy_key).
    static std::string server_lock_name(db_connection* connection, const std::string& key);

    // The session that held the server lock is gone (the answer to a COMMIT was lost), and
    // the server freed the lock with it. The hold among this program's threads stays until
    // the lock is destroyed; the connection may open a new session meanwhile.
    void session_lost();

private:
    member_lock(db_connection* connection, std::string key, std::string server_name);
    db_connection* connection_;
    std::string key_;
    std::string server_name_;
    // The server lock lives in this session: while it is held the connection is not
    // silently replaced by a new session, which would not hold it. None once it is lost.
    std::unique_ptr<db_session_pin> same_session_;
};
