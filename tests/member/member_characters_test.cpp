// Characters that GBK lacks (Hangul, emoji, CJK Extension B, Latin letters with marks)
// in the member client: "添加用户" stores them as typed, "添加部门职位" keeps them in the
// lists; a table that cannot hold one refuses the addition, which says so.

#include "member_fixture.h"

#include "db/sql_quote.h"
#include "platform/qt_text.h"
#include "settings/settings_file.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <QComboBox>

namespace {

using stored_row = std::vector<std::string>;

class member_characters_test : public member_fixture {
protected:
    void SetUp() override {
        member_fixture::SetUp();
        set_clock([] { return QDateTime(QDate(2024, 3, 4), QTime(10, 0, 0)); });
        account_ = add_account("alice", "secret", "5550001", own_table_);
    }
    void TearDown() override {
        member_fixture::TearDown();
        set_clock({});
    }

    // Types a member whose texts reach beyond GBK; the profile service gives the same
    // nickname, so the row does not depend on whether a look-up runs first.
    void type_member(profile_entry_window& window, const std::string& yy, const std::string& remark_utf8) {
        fake_profile profile;
        profile.nick = "Ñ™😀";
        service->set_profile(yy, profile_jsonp(profile));
        type_into(window, "YY号编辑框", yy);
        type_into(window, "昵称编辑框", "Ñ™😀"_gbk);
        type_into(window, "在线时间编辑框1", "20:00");
        type_into(window, "在线时间编辑框2", "23:30");
        window.findChild<QComboBox*>(QString::fromUtf8("组合框1"))->setEditText(QString::fromUtf8("한국부"));
        window.findChild<QComboBox*>(QString::fromUtf8("组合框2"))->setEditText(QString::fromUtf8("𠀀主播"));
        type_into(window, "QQ号编辑框1", "10001");
        type_into(window, "手机号编辑框", "13800000000");
        type_into(window, "微信号编辑框", "wx_😀"_gbk);
        type_into(window, "地址", "서울 강남"_gbk);
        type_into(window, "审核人编辑框", "José"_gbk);
        type_into(window, "备注编辑框1", utf8_to_gbk(remark_utf8));
    }

    const std::string own_table_ = "abcdefghij";
    std::int64_t account_ = 0;
};

TEST_F(member_characters_test, an_addition_stores_every_character_as_typed) {
    auto window = open_profile_window(account_);
    type_member(*window, "909090", "表情😀𠀀尾");
    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);
    const stored_row expected = {"Ñ™😀",       "한국부",      "𠀀主播",      "909090",       "10001",
                                 "wx_😀",      "13800000000", "20:00-23:30", "2024年3月4日", "José",
                                 "서울 강남", "表情😀𠀀尾",   "离线"};
    EXPECT_EQ(staff_table_rows(own_table_), std::vector<stored_row>{expected});
}

// The department and position lists keep such items, and find them again when typed.
TEST_F(member_characters_test, the_lists_keep_items_beyond_gbk) {
    auto window = open_profile_window(account_);
    auto* departments = window->findChild<QComboBox*>(QString::fromUtf8("组合框1"));
    auto* positions = window->findChild<QComboBox*>(QString::fromUtf8("组合框2"));
    for (int twice = 0; twice < 2; ++twice) {
        departments->setEditText(QString::fromUtf8("서울😀"));
        positions->setEditText(QString::fromUtf8("Ñ™"));
        click(*window, "部门按钮");
    }
    EXPECT_EQ(gbk_to_utf8(read_setting(settings_file_path(), "部门"_gbk)), "，서울😀");
    EXPECT_EQ(gbk_to_utf8(read_setting(settings_file_path(), "职位"_gbk)), "，Ñ™");
    ASSERT_EQ(departments->count(), 2);
    EXPECT_EQ(departments->itemText(1), QString::fromUtf8("서울😀"));
    ASSERT_EQ(positions->count(), 2);
    EXPECT_EQ(positions->itemText(1), QString::fromUtf8("Ñ™"));
}

// A staff table in the 3-byte utf8 of the earlier programs cannot hold an emoji: the
// addition says "加入失败" and the member's old row stays; without one, it is stored.
TEST_F(member_characters_test, a_table_that_cannot_hold_a_character_refuses_the_addition) {
    db().execute("ALTER TABLE " + sql_identifier(own_table_) + " CONVERT TO CHARACTER SET utf8");
    db().execute("INSERT INTO " + sql_identifier(own_table_) +
                 " (`昵称`, `YY号`, `状态`) VALUES ('旧名', '909090', '在线')");
    const auto before = staff_table_rows(own_table_);
    auto window = open_profile_window(account_);
    type_member(*window, "909090", "表情😀𠀀尾");
    EXPECT_EQ(add_and_wait(*window), "加入失败"_gbk);
    EXPECT_EQ(staff_table_rows(own_table_), before);

    // Without characters beyond the 3-byte utf8 (Hangul and Latin letters are within it).
    fake_profile plain;
    plain.nick = "José";
    service->set_profile("909090", profile_jsonp(plain));
    type_into(*window, "昵称编辑框", "José"_gbk);
    type_into(*window, "微信号编辑框", "wx");
    window->findChild<QComboBox*>(QString::fromUtf8("组合框2"))->setEditText(QString::fromUtf8("主播"));
    type_into(*window, "备注编辑框1", "서울"_gbk);
    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);
    const stored_row expected = {"José",        "한국부",       "主播", "909090",    "10001", "wx",  "13800000000",
                                 "20:00-23:30", "2024年3月4日", "José", "서울 강남", "서울",  "离线"};
    EXPECT_EQ(staff_table_rows(own_table_), std::vector<stored_row>{expected});
}

}  // namespace
