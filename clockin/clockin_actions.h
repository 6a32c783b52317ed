#pragma once
// The four actions of the clock-in window. Each takes the program's connection and the
// texts typed into the window (GBK), does its work on the database and returns the
// messages to show, in order (GBK). Each reads the clock once, when it starts.
//
// Check-in, check-out and leave run alone per YY number (member_lock); the messages are
// returned rather than shown so that no lock is held while a box waits for the member.

#include <string>
#include <vector>

struct db_connection;

using clockin_messages = std::vector<std::string>;

// Starts today's duty: an attendance row and the member's status "在线".
clockin_messages check_in(db_connection* connection, const std::string& yy);
// Ends today's duty: the check-out time and date, the status "离线".
clockin_messages check_out(db_connection* connection, const std::string& yy);
// Today off: a leave row.
clockin_messages ask_for_leave(db_connection* connection, const std::string& yy);
// A message for the administrators of the first account that lists the member.
clockin_messages leave_message(db_connection* connection, const std::string& yy, const std::string& message);
