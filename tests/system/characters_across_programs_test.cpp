// A message holding characters that GBK lacks, left at the clock-in client, pops up in the
// console as it was typed, and lands so in the member's attendance row of the day.

#include "../console_core/console_fixture.h"
#include "clockin_actions.h"
#include "main_window.h"
#include "message_popup.h"

#include "records/staff_tables.h"
#include "test_patience.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Gives an empty string when no popup is up or it lacks the label, so the wait below simply keeps
// polling.
QString popup_label(const char* name) {
    message_popup* popup = current_message_popup();
    auto* label = popup ? popup->findChild<QLabel*>(QString::fromUtf8(name)) : nullptr;
    return label ? label->text() : QString();
}

class characters_across_programs : public console_fixture {
protected:
    void TearDown() override {
        // The window is destroyed before a popup still showing is deleted, and both before the
        // base fixture tears down.
        window.reset();
        if (message_popup* popup = current_message_popup())
            delete popup;
        console_fixture::TearDown();
    }

    std::unique_ptr<main_window> window;
};

TEST_F(characters_across_programs, a_message_beyond_gbk_pops_up_as_typed) {
    // The staff table is rebuilt so that 5001 is its only member, offline, with an attendance row
    // for today's duty date for the message to land in.
    db().execute("DROP TABLE IF EXISTS `" + own_table + "`");
    db().execute(create_staff_table_statement(own_table));
    db().execute("INSERT INTO `" + own_table + "` (`昵称`, `YY号`, `状态`) VALUES ('小明', '5001', '离线')");
    add_attendance("5001", duty_date_text(fixed_now().date()), own_table);
    db_connection* clockin_connection = db_open(db().settings().host, db().settings().user, db().settings().password,
                                                db().name(), db().settings().port);
    ASSERT_NE(clockin_connection, nullptr);
    // Mixes characters outside GBK with ones inside it; the message still goes through utf8_to_gbk
    // on its way to the clock-in action, and both checks below expect exactly this UTF-8 back.
    const char* const typed = "表情😀𠀀尾 서울 Ñ™";
    EXPECT_EQ(::leave_message(clockin_connection, "5001", utf8_to_gbk(typed)), clockin_messages{"留言成功！"_gbk});
    db_close(clockin_connection);

    main_window_setup setup;
    setup.remote_version = "v1.0";
    // A 20 ms poll interval lets the message poller pick the message up quickly, and an
    // end_program that does nothing leaves the test binary running whatever the window decides.
    setup.poll_interval = 20ms;
    setup.end_program = [](int) {};
    window = std::make_unique<main_window>(signed_in_session(connection, {login_column_kind::user, "admin", own_id}),
                                           std::move(setup));
    window->show();

    // (QTest's own waiting comparisons report to QTest, not here.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup_label("透明标签6") == QString::fromUtf8(typed); }, patience_ms))
        << popup_label("透明标签6").toStdString();
    // The copy into the attendance row may land after the popup shows, so it is waited for as
    // well.
    const auto copied = [&] { return db().scalar("SELECT `消息留言` FROM kaoqinbiao WHERE `YY号` = '5001'"); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return copied() == typed; }, patience_ms)) << copied();
}

}  // namespace
