#pragma once
// What one pass of the nickname updater does with one list, as plain functions: the
// members the list shows (each asked once), whether the service's nickname changes any of
// their rows, the statements that store it, and the rows that then show it. The lists of
// both layouts (staff and resigned, attendance) keep the nickname in column 1 and the
// YY number in column 4.

#include "models/report_model.h"
#include "signin/session.h"

#include <string>
#include <vector>

// One row as the updater reads it (GBK).
struct listed_nickname {
    std::string yy;
    std::string nickname;
};

// A member of the list: its YY number and the nicknames its rows show, in row order.
struct listed_member {
    std::string yy;
    std::vector<std::string> shown;
};

// The YY number and nickname of every row of a list of either layout.
std::vector<listed_nickname> listed_nicknames(const report_model& rows);

// The members of the rows, each once, in the order they first appear.
std::vector<listed_member> members_of(const std::vector<listed_nickname>& rows);

// True when the service gave a nickname (as the rows would show it; an empty one
// changes nothing) and some row of the member shows another.
bool nickname_changed(const listed_member& member, const std::string& nickname);

// Stores the member's nickname as the service sent it (UTF-8) in the account's staff
// table and, for a member of the attendance list, in the attendance rows of every account;
// a table that cannot hold it (the 3-byte utf8 refuses an emoji) keeps what it holds. True
// when every statement ran.
bool store_nickname(const session& signed_in, const std::string& yy, const std::string& nickname_utf8,
                    bool attendance_rows);

// Puts the nickname into every row that shows `yy` now: a reload may have moved the
// member's rows or put another member where they were.
void show_nickname(report_model& rows, const std::string& yy, const std::string& nickname);
