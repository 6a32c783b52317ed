// Characters that GBK lacks (Hangul, emoji, CJK Extension B, Latin letters with marks,
// the private-use characters of code page 936) at the clock-in window: a message is stored
// as typed and a check-in copies the member's texts as they are; a table that cannot hold a
// character refuses the message, which says so.

#include "clockin_test_support.h"
#include "clockin_window.h"

#include "db/program_database.h"
#include "ui/message_box.h"
#include "window_driving.h"
#include "workers_settled.h"

#include <QTest>

namespace {

class kiosk_characters_test : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        set_message_box_hook([this](const message_request& request) {
            told.push_back(gbk_to_utf8(request.text));
            return message_answer::ok;
        });
        add_staff_table("aaaaaaaaaa");
        staff_member member{"5001"};
        member.nickname = "Ñ™😀";
        member.department = "서울";
        member.position = "𠀀主\uE78D持";
        add_member("aaaaaaaaaa", member);
        kiosk = std::make_unique<clockin_window>(program);
        kiosk->show();
        kiosk->init_clockin_window();
    }
    void TearDown() override {
        EXPECT_TRUE(workers_settled());
        kiosk.reset();
        EXPECT_TRUE(program.close_once_workers_end());
        set_message_box_hook({});
        clockin_database::TearDown();
    }

    // Types the number and the message, presses the button, waits for what it says.
    std::vector<std::string> kiosk_press(const char* button, const std::string& yy, const std::string& message_utf8) {
        type_into(*kiosk, "编辑框1", yy);
        type_into(*kiosk, "编辑框2", utf8_to_gbk(message_utf8));
        told.clear();
        click(*kiosk, button);
        EXPECT_TRUE(workers_settled());
        return told;
    }
    std::vector<std::string> stored_messages() const { return db.column("SELECT xiaoxi FROM liuyan ORDER BY id"); }

    program_database program;
    std::unique_ptr<clockin_window> kiosk;
    std::vector<std::string> told;  // UTF-8
};

TEST_F(kiosk_characters_test, a_message_is_stored_as_typed) {
    // with the private-use characters that databases filled through code page 936 hold
    const std::vector<std::string> messages = {"表情😀𠀀尾", "서울 강남",  "Ñ™",
                                               "€ 10",      "竖\uE78D排", "\uE816\uE855\uE864"};
    for (const std::string& message : messages)
        EXPECT_EQ(kiosk_press("按钮EX5", "5001", message), std::vector<std::string>{"留言成功！"}) << message;
    EXPECT_EQ(stored_messages(), messages);
}

TEST_F(kiosk_characters_test, a_check_in_copies_the_members_texts_as_they_are) {
    EXPECT_EQ(kiosk_press("按钮EX1", "5001", ""), std::vector<std::string>{"今天上档成功！"});
    EXPECT_EQ(db.column("SELECT CONCAT_WS('|', `昵称`, `部门`, `职位`) FROM kaoqinbiao"),
              std::vector<std::string>{"Ñ™😀|서울|𠀀主\uE78D持"});
}

// The messages table in the 3-byte utf8 of the earlier programs holds Hangul but no emoji.
TEST_F(kiosk_characters_test, a_table_that_cannot_hold_a_character_refuses_the_message) {
    db.execute("ALTER TABLE liuyan CONVERT TO CHARACTER SET utf8");
    EXPECT_EQ(kiosk_press("按钮EX5", "5001", "表情😀"), std::vector<std::string>{"留言失败！"});
    EXPECT_EQ(stored_messages(), std::vector<std::string>{});
    EXPECT_EQ(kiosk_press("按钮EX5", "5001", "서울 강남"), std::vector<std::string>{"留言成功！"});
    EXPECT_EQ(stored_messages(), std::vector<std::string>{"서울 강남"});
}

}  // namespace
