#include "nicknames/nickname_pass.h"

#include "attendance/attendance_columns.h"
#include "records/attendance.h"
#include "records/staff_list.h"
#include "staff/staff_columns.h"

#include <algorithm>
#include <unordered_map>

static_assert(std::size_t{nickname_column} == std::size_t{attendance_nickname_column} &&
                  std::size_t{yy_column} == std::size_t{attendance_yy_column},
              "the updater reads both layouts by the same columns");

std::vector<listed_nickname> listed_nicknames(const report_model& rows) {
    std::vector<listed_nickname> listed;
    listed.reserve(rows.row_count());
    for (std::size_t i = 0; i < rows.row_count(); ++i)
        listed.push_back({rows.cell(i, yy_column), rows.cell(i, nickname_column)});
    return listed;
}

std::vector<listed_member> members_of(const std::vector<listed_nickname>& rows) {
    std::vector<listed_member> members;
    std::unordered_map<std::string, std::size_t> position;
    for (const listed_nickname& row : rows) {
        auto [found, added] = position.try_emplace(row.yy, members.size());
        if (added)
            members.push_back({row.yy, {}});
        members[found->second].shown.push_back(row.nickname);
    }
    return members;
}

bool nickname_changed(const listed_member& member, const std::string& nickname) {
    return !nickname.empty() && std::any_of(member.shown.begin(), member.shown.end(),
                                            [&](const std::string& shown) { return shown != nickname; });
}

bool store_nickname(const session& signed_in, const std::string& yy, const std::string& nickname_utf8,
                    bool attendance_rows) {
    // Without a table of the account its lists are empty, and no member comes here.
    if (signed_in.own_staff_table.empty())
        return false;
    // A table in the 3-byte utf8 of the earlier programs refuses a character beyond it (an
    // emoji): its rows then keep the nickname they hold, never one with "?" in its place,
    // and the next cycle tries again.
    bool stored = set_member_nickname(signed_in.connection, signed_in.own_staff_table, yy, nickname_utf8);
    if (attendance_rows)
        stored = set_attendance_nickname(signed_in.connection, yy, nickname_utf8) && stored;
    return stored;
}

void show_nickname(report_model& rows, const std::string& yy, const std::string& nickname) {
    for (std::size_t i = 0; i < rows.row_count(); ++i)
        if (rows.cell(i, yy_column) == yy && rows.cell(i, nickname_column) != nickname)
            rows.set_cell(i, nickname_column, nickname);
}
