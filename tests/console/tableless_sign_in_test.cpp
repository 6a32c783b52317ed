// An account made outside the programs that names no staff table, through the console's
// windows: it signs in and the main window opens with its lists empty; adding a record
// says "添加失败", and no statement names an empty table.

#include "attendance_window_fixture.h"
#include "log_capture.h"

#include "console_start.h"
#include "signin/password_hash.h"
#include "ui/login_window.h"
#include "window_driving.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

class tableless_sign_in_test : public attendance_window_fixture {
protected:
    void SetUp() override {
        attendance_window_fixture::SetUp();
        db().execute("UPDATE userer SET banquan = '', pass = '" + hash_password("secret") +
                     "' WHERE id = " + std::to_string(own_id));
    }

    // Signs the account in through the console's sign-in window, which opens the main
    // window as the program does.
    void sign_in_through_window() {
        login_window_setup login_setup = console_login_window_setup();
        login_setup.end_program = [] { ADD_FAILURE() << "the sign-in window ended the program"; };
        login_ = std::make_unique<login_window>(program, login_setup);
        main_window_setup base;
        base.remote_version = "v1.0";
        base.end_program = [this](int code) {
            ended_with = code;
            program.close_once_workers_end();
        };
        open_main_window_on_sign_in(*login_, window, base);
        ASSERT_TRUE(login_->init_login_window());
        login_->show();
        type_into(*login_, "编辑框1", "admin");
        type_into(*login_, "编辑框2", "secret");
        QTest::mouseClick(login_->findChild<QPushButton*>(QString::fromUtf8("登录")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window != nullptr, 10000);
    }

    void TearDown() override {
        window.reset();  // the main window before the sign-in window, as at the program's end
        login_.reset();
        attendance_window_fixture::TearDown();
    }

    std::unique_ptr<login_window> login_;
};

TEST_F(tableless_sign_in_test, signs_in_with_empty_lists_and_adds_no_record) {
    // The member of the table the account named before, and attendance rows of that table,
    // of another account and of none: nothing of it is the account's.
    add_member({"1001"});
    add_row({"1001"});
    add_row({"1002", "2024年2月3日", "√", "09:00-18:00", other_table});
    db().execute("INSERT INTO kaoqinbiao (`YY号`, `值班日期`, `所属用户表`) VALUES ('1003', '2024年2月3日', '')");
    const std::vector<std::vector<std::string>> attendance_before = stored_rows();
    log_capture log;

    sign_in_through_window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(window->current_session().account.id, own_id);
    EXPECT_EQ(window->current_session().own_staff_table, "");
    refresh();
    EXPECT_EQ(staff().rows().row_count(), 0u);
    EXPECT_EQ(resigned().rows().row_count(), 0u);
    EXPECT_EQ(attendance().rows().row_count(), 0u);

    // "添加考勤", then "添加考勤资料"; "添加用户", then "添加/修改用户资料".
    QTest::mouseClick(window->findChild<QWidget*>("B"), Qt::LeftButton);
    choose(attendance(), -1, "添加考勤");
    type_into(*window, "备注编辑框4", "1004");
    click(*window, "查询按钮6");
    wait_for_command_end();
    QTest::mouseClick(window->findChild<QWidget*>("A"), Qt::LeftButton);
    choose(staff(), -1, "添加用户");
    auto* staff_panel = window->findChild<QWidget*>(QString::fromUtf8("分组框2"));
    ASSERT_TRUE(staff_panel);
    staff_panel->findChild<QLineEdit*>(QString::fromUtf8("YY号编辑框"))->setText("1004");
    QTest::mouseClick(staff_panel->findChild<QPushButton*>(QString::fromUtf8("查询按钮2")), Qt::LeftButton);
    wait_until_not_busy();

    EXPECT_EQ(shown, (std::vector<std::string>{"添加失败|信息：", "添加失败|信息："}));
    EXPECT_EQ(stored_rows(), attendance_before);
    EXPECT_EQ(db().column("SELECT `YY号` FROM `" + own_table + "`"), std::vector<std::string>{"1001"});
    const std::vector<std::string> said = log.texts("staff.signin");
    for (const char* failure : {"adding the attendance record failed: the signed-in account has no staff table",
                                "storing the member failed: the signed-in account has no staff table"})
        EXPECT_NE(std::find(said.begin(), said.end(), failure), said.end()) << failure << "\n" << log.all();
    EXPECT_TRUE(statements_naming_an_empty_table(log).empty()) << log.all();
    // The server refuses an empty table name: nothing was refused.
    EXPECT_TRUE(log.texts("staff.db").empty()) << log.all();
}

}  // namespace
