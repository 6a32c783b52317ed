// One pass of the nickname updater over a list, without a window: each member asked once,
// a nickname stored only where some row shows another, and shown on that member's rows
// only.

#include "nicknames/nickname_pass.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

report_cells staff_cells(const char* yy, const char* nickname_utf8) {
    report_cells cells(staff_column_count);
    cells[yy_column] = yy;
    cells[nickname_column] = utf8_to_gbk(nickname_utf8);
    return cells;
}

std::vector<std::string> nicknames_of(const report_model& rows) {
    std::vector<std::string> nicknames;
    for (std::size_t i = 0; i < rows.row_count(); ++i)
        nicknames.push_back(gbk_to_utf8(rows.cell(i, nickname_column)));
    return nicknames;
}

class nickname_pass_test : public ::testing::Test {
protected:
    nickname_pass_test() {
        rows.set_rows(
            {staff_cells("5001", "甲"), staff_cells("5002", "乙"), staff_cells("5001", "旧"), staff_cells("5003", "")});
    }
    report_model rows{staff_list_columns(), true};
};

TEST_F(nickname_pass_test, EachMemberOnceWithEveryNicknameItsRowsShow) {
    const std::vector<listed_member> members = members_of(listed_nicknames(rows));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].yy, "5001");
    EXPECT_EQ(members[0].shown, (std::vector<std::string>{"甲"_gbk, "旧"_gbk}));
    EXPECT_EQ(members[1].yy, "5002");
    EXPECT_EQ(members[2].yy, "5003");
    EXPECT_EQ(members[2].shown, std::vector<std::string>{""});
}

TEST_F(nickname_pass_test, ANicknameChangesAMemberWhenSomeRowShowsAnother) {
    const struct {
        std::vector<std::string> shown;
        const char* nickname;
        bool changed;
    } cases[] = {
        {{"甲", "甲"}, "甲", false},
        {{"甲", "旧"}, "甲", true},
        {{"甲"}, "", false},  // the service gave none: nothing to store
        {{""}, "甲", true},
    };
    for (const auto& c : cases) {
        listed_member member{"5001", {}};
        for (const std::string& shown : c.shown)
            member.shown.push_back(utf8_to_gbk(shown));
        EXPECT_EQ(nickname_changed(member, utf8_to_gbk(c.nickname)), c.changed) << c.nickname;
    }
}

TEST_F(nickname_pass_test, TheNicknameIsShownOnTheMembersRowsOnly) {
    show_nickname(rows, "5001", "新"_gbk);
    EXPECT_EQ(nicknames_of(rows), (std::vector<std::string>{"新", "乙", "新", ""}));
    show_nickname(rows, "9999", "无"_gbk);  // a member the list no longer shows
    EXPECT_EQ(nicknames_of(rows), (std::vector<std::string>{"新", "乙", "新", ""}));
}

}  // namespace
