// Characters that GBK lacks through the attendance panels' commands: an added record and
// its changes are stored and listed as typed, and copied so.

#include "attendance/attendance_clipboard.h"
#include "attendance/attendance_columns.h"
#include "attendance/attendance_commands.h"
#include "console_fixture.h"

#include "signin/session.h"

namespace {

class attendance_characters_test : public console_fixture {};

TEST_F(attendance_characters_test, added_and_changed_records_keep_every_character) {
    // Signs in as the fixture's "admin" account by its user login; own_id is the id that account
    // was given when the fixture added it.
    const session signed_in = signed_in_session(connection, {login_column_kind::user, "admin", own_id});
    attendance_entry entry;
    // Department, position, mark and remark are given as _gbk literals holding Hangul, a character
    // beyond U+FFFF and an emoji; each must come back unchanged through gbk_to_utf8.
    entry.department = "서울"_gbk;
    entry.position = "𠀀主持"_gbk;
    entry.yy = "5001";
    entry.online_from = "08:00";
    entry.online_to = "12:00";
    entry.mark = "√"_gbk;
    entry.duty_date = QDate(2024, 2, 3);
    entry.duty_from = "08:00";
    entry.duty_to = "12:00";
    entry.remark = "表情😀𠀀尾"_gbk;
    ASSERT_TRUE(insert_attendance_record(signed_in, entry));

    auto rows = load_attendance_records(signed_in);
    ASSERT_TRUE(rows && rows->size() == 1);
    const report_cells& row = rows->front();
    EXPECT_EQ(gbk_to_utf8(row[attendance_department_column]), "서울");
    EXPECT_EQ(gbk_to_utf8(row[attendance_position_column]), "𠀀主持");
    EXPECT_EQ(gbk_to_utf8(row[attendance_remark_column]), "表情😀𠀀尾");
    // The second and third lines of the copied text are the labelled department and position, with
    // the same characters as typed.
    EXPECT_EQ(to_qstring(attendance_clipboard_text(row)).split("\r\n").mid(1, 2),
              QStringList({QString::fromUtf8("部门：서울"), QString::fromUtf8("职位：𠀀主持")}));

    attendance_changes changes;
    changes.present = "×"_gbk;
    // The duty date is taken from the stored row, so the change's key matches the record exactly
    // as it was stored.
    changes.duty_date = row[attendance_duty_date_column];
    changes.duty_time = "09:00-10:00";
    changes.remark = "Ñ™😀"_gbk;
    ASSERT_TRUE(update_attendance_record(signed_in, {"5001", row[attendance_duty_date_column]}, changes));
    // Reads the stored columns directly, joined by '|': department and position keep the added
    // values, while the remark holds the changed one.
    EXPECT_EQ(db().column("SELECT CONCAT_WS('|', `部门`, `职位`, `备注`) FROM kaoqinbiao"),
              std::vector<std::string>{"서울|𠀀主持|Ñ™😀"});
}

}  // namespace
