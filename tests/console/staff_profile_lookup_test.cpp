// The staff panel asks the YY profile service: when the YY number box is left, and
// when "修改资料" opens a record, whose nickname is then rewritten from the service.

#include "staff_window_fixture.h"
#include "text_literals.h"

#include "fake_profile_service.h"
#include "net/profile_service.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class staff_profile_lookup_test : public staff_window_fixture {
protected:
    void SetUp() override {
        staff_window_fixture::SetUp();
        // The updater would write the service's nicknames too, hiding what the panel does.
        nickname_updates = std::nullopt;
        set_active_profile_service_settings(service.settings());
        fake_reply picture;
        picture.headers = {"Content-Type: image/png"};
        picture.body = png_picture(4, 3);
        service.set_reply("/head/5001.png", picture);
        fake_profile known;
        known.nick = "新昵称";
        known.head_url = service.url("/head/5001.png");
        known.sex = "0";
        service.set_profile("5001", profile_jsonp(known));
    }

    QLineEdit& box(const char* name) {
        auto* found = window->findChild<QGroupBox*>(q("分组框2"))->findChild<QLineEdit*>(q(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }
    QLabel& picture() { return *window->findChild<QGroupBox*>(q("分组框2"))->findChild<QLabel*>(q("图片框1")); }
    // Leaves the YY box as a user does by moving on to the next box.
    void leave_yy_box() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box("YY号编辑框"), &out);
    }

    fake_profile_service service;
};

TEST_F(staff_profile_lookup_test, leaving_the_number_box_fills_the_profile_boxes_and_the_picture) {
    open_window();
    choose(staff(), -1, "添加用户");
    box("性别编辑框").setText(q("男"));
    box("YY号编辑框").setText("5001");
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(box("昵称编辑框").text(), q("新昵称"), 10000);
    const std::pair<const char*, const char*> filled[] = {
        {"签名编辑框", "签名"}, {"个人说明编辑框", "自我介绍"}, {"性别编辑框", "女"}, {"生日编辑框", "1990-01-02"},
        {"年龄编辑框", "34"},   {"省编辑框", "广东"},           {"市编辑框", "广州"}, {"国家编辑框", ""},
    };
    for (const auto& [name, value] : filled)
        EXPECT_EQ(box(name).text(), q(value)) << name;
    QTRY_VERIFY_WITH_TIMEOUT(!picture().pixmap().isNull(), 10000);
    EXPECT_EQ(picture().pixmap().size(), QSize(4, 3));

    // A number the service does not know empties the profile, the picture too, and keeps
    // the sex.
    box("YY号编辑框").setText("5002");
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(box("昵称编辑框").text(), QString(), 10000);
    EXPECT_EQ(box("签名编辑框").text(), QString());
    EXPECT_EQ(box("性别编辑框").text(), q("女"));
    EXPECT_TRUE(picture().pixmap().isNull());
}

// Every leave of the box asks the service, the same number too: a look-up that failed is
// tried again by leaving the box once more.
TEST_F(staff_profile_lookup_test, every_leave_asks_again_so_a_failed_look_up_can_be_retried) {
    fake_reply broken;
    broken.mode = reply_mode::close_mid_body;
    broken.body = profile_jsonp(fake_profile{});
    service.set_profile_reply("5003", broken);
    open_window();
    choose(staff(), -1, "添加用户");
    box("YY号编辑框").setText("5003");
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(service.lookups_of("5003"), 1, 10000);
    wait_for_background_work();
    EXPECT_EQ(box("昵称编辑框").text(), QString());

    fake_profile known;
    known.nick = "重试后";
    service.set_profile("5003", profile_jsonp(known));
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(box("昵称编辑框").text(), q("重试后"), 10000);
    EXPECT_EQ(box("签名编辑框").text(), q("签名"));
    EXPECT_EQ(service.lookups_of("5003"), 2);

    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(service.lookups_of("5003"), 3, 10000);
    wait_for_background_work();
}

// A nickname whose bytes are not UTF-8 text is no nickname: "修改资料" keeps the record's
// own, and a new member's nickname box stays empty, never "?" in place of the bytes.
TEST_F(staff_profile_lookup_test, a_nickname_that_is_not_text_counts_as_none) {
    fake_profile not_text;
    not_text.nick = "\xFF\xFE\x80"
                    "abc\xC3(";
    service.set_profile("5004", profile_jsonp(not_text));
    not_text.sign = "别的签名";
    service.set_profile("5005", profile_jsonp(not_text));
    add_member({"5004", "旧昵称"});
    open_window();
    refresh();
    choose(staff(), row_of(staff(), "5004"), "修改资料");
    wait_until_not_busy();
    EXPECT_EQ(box("签名编辑框").text(), q("签名"));
    EXPECT_EQ(box("昵称编辑框").text(), q("旧昵称"));
    EXPECT_EQ(stored("昵称", "5004"), std::vector<std::string>{"旧昵称"});

    box("YY号编辑框").setText("5005");
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(box("签名编辑框").text(), q("别的签名"), 10000);
    EXPECT_EQ(box("昵称编辑框").text(), QString());
}

// The answer for a number that is no longer in the box is dropped.
TEST_F(staff_profile_lookup_test, a_late_answer_for_another_number_is_dropped) {
    fake_reply slow;
    slow.mode = reply_mode::silent;
    service.set_profile_reply("7007", slow);
    open_window();
    choose(staff(), -1, "添加用户");
    box("YY号编辑框").setText("7007");
    leave_yy_box();
    box("YY号编辑框").setText("5001");
    leave_yy_box();
    QTRY_COMPARE_WITH_TIMEOUT(box("昵称编辑框").text(), q("新昵称"), 10000);
    stop_all_workers();  // the silent look-up gives up
    EXPECT_EQ(box("昵称编辑框").text(), q("新昵称"));
}

// An empty box is given the number of the row the menu was opened on.
TEST_F(staff_profile_lookup_test, an_empty_box_looks_up_the_selected_row) {
    add_member({"5001", "旧昵称"});
    open_window();
    refresh();
    choose(staff(), 0, "添加用户");
    box("YY号编辑框").clear();
    leave_yy_box();
    EXPECT_EQ(box("YY号编辑框").text(), q("5001"));
    QTRY_COMPARE_WITH_TIMEOUT(box("昵称编辑框").text(), q("新昵称"), 10000);
}

// "修改资料" asks the service before it rewrites the record: the stored nickname becomes
// the service's, and a number the service does not know keeps the stored one.
TEST_F(staff_profile_lookup_test, edit_rewrites_the_record_with_the_services_nickname) {
    add_member({"5001", "旧昵称"});
    add_member({"5002", "留下的昵称"});
    open_window();
    refresh();
    choose(staff(), row_of(staff(), "5001"), "修改资料");
    wait_until_not_busy();
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"新昵称"});
    EXPECT_EQ(box("签名编辑框").text(), q("签名"));
    wait_for_refreshes();
    choose(staff(), row_of(staff(), "5002"), "修改资料");
    wait_until_not_busy();
    EXPECT_EQ(stored("昵称", "5002"), std::vector<std::string>{"留下的昵称"});
    EXPECT_TRUE(shown.empty());
}

}  // namespace
