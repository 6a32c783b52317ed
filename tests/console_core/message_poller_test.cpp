/*
 * Tests the message poller against the console fixture's database and fixed clock.
 * poll_messages_once takes a connection and an account's table. It shows at most one unread
 * message whose owner equals that table and whose time falls on today, marks that message shown by
 * its id, and copies the text into that member's attendance rows of today in the same table. An
 * optional callback decides whether the message counts as shown, and a refusal leaves everything
 * untouched. start_message_poller repeats such passes on a worker at an interval until stop_worker
 * ends it.
 */
#include "console_fixture.h"
#include "message_poller.h"

#include <QTest>

#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Today's date in both written forms; attendance rows carrying either form count as today's rows.
const std::string today_unpadded = duty_date_text(fixed_now().date());  // 2024年2月3日
const std::string today_padded = padded_duty_date_text(fixed_now());    // 2024年02月03日

using message_poller = console_fixture;

TEST_F(message_poller, ShowsEachMessageOnceAndMarksOnlyThatMessage) {
    leave_message("5001", "我今天晚到", own_table);
    // Same member, different owner table: only the owner column keeps this message from being
    // shown or marked here.
    leave_message("5001", "to the other account", other_table);  // same YY number
    // An owner that matches neither table, so no pass for own_table may ever show it.
    leave_message("5002", "to a table of another spelling", "ABCDEFGHIJ");

    std::optional<shown_message> shown = poll_messages_once(connection, own_table);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->yy, "5001");
    EXPECT_EQ(shown->text, "我今天晚到"_gbk);
    EXPECT_EQ(shown->time, message_time_text(fixed_now()));
    EXPECT_EQ(shown_flag("5001", own_table), "yes");
    EXPECT_EQ(shown_flag("5001", other_table), "no");

    // Nothing else is addressed to this account: the next passes show nothing.
    EXPECT_FALSE(poll_messages_once(connection, own_table));
    // A pass that finds nothing must change nothing, so the other table's copy is checked again
    // afterwards.
    EXPECT_FALSE(poll_messages_once(connection, own_table));
    EXPECT_EQ(shown_flag("5001", other_table), "no");
}

// Just after midnight, a message left a few seconds before it is yesterday's: it is never
// shown and stays unread, also when the same member's message of today is shown (marked
// by its own id) and copied into today's rows only.
TEST_F(message_poller, AMessageOfYesterdayIsNeverShownAndStaysUnread) {
    const QDateTime just_after_midnight(fixed_now().date(), QTime(0, 0, 2));
    set_clock([just_after_midnight] { return just_after_midnight; });
    const std::string yesterday = duty_date_text(fixed_now().date().addDays(-1));
    add_attendance("5002", yesterday, own_table);
    add_attendance("5002", today_unpadded, own_table);
    leave_message("5002", "昨晚的留言", own_table, just_after_midnight.addSecs(-4));
    EXPECT_FALSE(poll_messages_once(connection, own_table));

    leave_message("5002", "今天的留言", own_table, just_after_midnight);
    std::optional<shown_message> shown = poll_messages_once(connection, own_table);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "今天的留言"_gbk);
    EXPECT_FALSE(poll_messages_once(connection, own_table));
    // Ids follow insertion order: yesterday's message (first id) stays "no" and only today's turns
    // "yes".
    EXPECT_EQ(db().column("SELECT shifoubobao FROM liuyan ORDER BY id"), (std::vector<std::string>{"no", "yes"}));
    // Yesterday's attendance row keeps the single space it started with; only today's row receives
    // the text.
    EXPECT_EQ(attendance_message("5002", yesterday, own_table), " ");
    EXPECT_EQ(attendance_message("5002", today_unpadded, own_table), "今天的留言");
}

// A backlog of earlier unread messages (left while no console ran) neither holds up
// today's nor is ever shown: it stays unread.
TEST_F(message_poller, TodaysMessagesComeOldestFirstAndEarlierOnesNeverShow) {
    const QDateTime last_month = fixed_now().addMonths(-1);
    // Five messages a month old, one second apart, ahead of every other message by id.
    for (int i = 0; i < 5; ++i)
        leave_message("600" + std::to_string(i), "上个月" + std::to_string(i), own_table, last_month.addSecs(i));
    leave_message("5002", "昨天", own_table, fixed_now().addDays(-1));
    leave_message("5003", "早上", own_table, fixed_now().addSecs(-3600));
    leave_message("5004", "两天前", own_table, fixed_now().addDays(-2));
    leave_message("5005", "刚才", own_table);

    std::vector<std::string> shown;
    // Eight passes are more than the two messages of today, so any pass that picked up the backlog
    // would show in the result.
    for (int pass = 0; pass < 8; ++pass)
        if (auto message = poll_messages_once(connection, own_table))
            shown.push_back(gbk_to_utf8(message->text));
    EXPECT_EQ(shown, (std::vector<std::string>{"早上", "刚才"}));
    // Every message from before today is still unread after all passes, in id order.
    EXPECT_EQ(db().column("SELECT xiaoxi FROM liuyan WHERE shifoubobao='no' ORDER BY id"),
              (std::vector<std::string>{"上个月0", "上个月1", "上个月2", "上个月3", "上个月4", "昨天", "两天前"}));
}

TEST_F(message_poller, CopiesTheMessageIntoThisAccountsAttendanceRowsOfToday) {
    add_attendance("5001", today_unpadded, own_table);  // check-in row
    // Same member, table and day but the zero-padded date form: it is updated as well.
    add_attendance("5001", today_padded, own_table);    // leave row
    add_attendance("5001", today_unpadded, other_table);
    // A row of yesterday for the same member and table, which must stay " ".
    add_attendance("5001", duty_date_text(fixed_now().date().addDays(-1)), own_table);
    add_attendance("5003", today_unpadded, own_table);
    leave_message("5001", "请假一天", own_table);

    ASSERT_TRUE(poll_messages_once(connection, own_table));
    EXPECT_EQ(attendance_message("5001", today_unpadded, own_table), "请假一天");
    EXPECT_EQ(attendance_message("5001", today_padded, own_table), "请假一天");
    EXPECT_EQ(attendance_message("5001", today_unpadded, other_table), " ");
    EXPECT_EQ(attendance_message("5001", duty_date_text(fixed_now().date().addDays(-1)), own_table), " ");
    EXPECT_EQ(attendance_message("5003", today_unpadded, own_table), " ");
}

// Two senders and two passes: each pass marks exactly one message, so the shown count reads 1 and
// then 2.
TEST_F(message_poller, ShowsOneMessagePerPass) {
    leave_message("5001", "first", own_table);
    leave_message("5002", "second", own_table);

    std::vector<std::string> senders;
    for (int pass = 0; pass < 2; ++pass) {
        auto shown = poll_messages_once(connection, own_table);
        ASSERT_TRUE(shown) << "pass " << pass;
        senders.push_back(shown->yy);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM liuyan WHERE shifoubobao='yes'"), std::to_string(pass + 1));
    }
    // Which of the two messages comes first is not asserted, so the senders are sorted before
    // comparing.
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ(senders, (std::vector<std::string>{"5001", "5002"}));
    EXPECT_FALSE(poll_messages_once(connection, own_table));
}

// Two messages from one member: the first pass marks only one of them, because marking goes by id
// and not by number.
TEST_F(message_poller, TwoMessagesOfOneMemberAreShownOneByOne) {
    leave_message("5001", "first", own_table);
    leave_message("5001", "second", own_table);
    ASSERT_TRUE(poll_messages_once(connection, own_table));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM liuyan WHERE shifoubobao='no'"), "1");
    ASSERT_TRUE(poll_messages_once(connection, own_table));
    EXPECT_FALSE(poll_messages_once(connection, own_table));
}

TEST_F(message_poller, AMessageThatWasNotShownStaysUnread) {
    leave_message("5001", "hello", own_table);
    add_attendance("5001", today_unpadded, own_table);
    int offered = 0;
    // Returning false refuses the message; offered counts how often the poller called back.
    auto refuse = [&](const shown_message&) {
        ++offered;
        return false;
    };
    EXPECT_FALSE(poll_messages_once(connection, own_table, refuse));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(shown_flag("5001", own_table), "no");
    EXPECT_EQ(attendance_message("5001", today_unpadded, own_table), " ");
    // Without a callback the same message is shown on the next pass, which proves the refusal left
    // it unread.
    EXPECT_TRUE(poll_messages_once(connection, own_table));
}

TEST_F(message_poller, MessageTextsWithQuotesAreStoredAsTheyAre) {
    // Quotes, a backslash, a comment marker and a semicolon must reach the database and the
    // display unchanged.
    const std::string text = R"(it's 'quoted' \ and "--" ; DROP TABLE liuyan)";
    const std::string yy = "50'01";
    add_attendance(yy, today_unpadded, own_table);
    add_attendance("5001", today_unpadded, own_table);
    leave_message(yy, text, own_table);

    auto shown = poll_messages_once(connection, own_table);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, text);
    // The doubled quote is this test's own SQL escaping of the number 50'01.
    EXPECT_EQ(db().scalar("SELECT `消息留言` FROM kaoqinbiao WHERE `YY号`='50''01'"), text);
    // Member 5001's row stays " ", so the quote in 50'01 did not widen the update to other
    // numbers.
    EXPECT_EQ(attendance_message("5001", today_unpadded, own_table), " ");
    EXPECT_EQ(db().scalar("SELECT shifoubobao FROM liuyan WHERE YY='50''01'"), "yes");
}

// The owner is compared as it is: an account whose table is empty gets the messages whose
// owner is empty, and no other. It owns no attendance rows: the text goes into none.
TEST_F(message_poller, AnAccountWithoutATableGetsTheMessagesWithoutAnOwner) {
    leave_message("5002", "for the account", own_table);
    leave_message("5001", "orphan", "");
    add_attendance("5001", today_unpadded, "");
    // An empty table name matches only messages whose owner is empty.
    auto shown = poll_messages_once(connection, "");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "orphan");
    EXPECT_EQ(shown_flag("5001", ""), "yes");
    EXPECT_EQ(attendance_message("5001", today_unpadded, ""), " ");
    EXPECT_FALSE(poll_messages_once(connection, ""));
    EXPECT_EQ(shown_flag("5002", own_table), "no");
}

TEST_F(message_poller, AFailedQueryShowsNothing) {
    leave_message("5001", "hello", own_table);
    // With a null connection the query fails; the pass shows nothing and the message stays unread.
    EXPECT_FALSE(poll_messages_once(nullptr, own_table));
    EXPECT_EQ(shown_flag("5001", own_table), "no");
}

// The worker: a pass at once, then one per interval, until it is asked to stop.
TEST_F(message_poller, WorkerShowsEachMessageOnALaterPassAndStops) {
    std::mutex mutex;
    std::vector<std::string> shown;
    auto record = [&](const shown_message& m) {
        std::lock_guard lock(mutex);
        shown.push_back(m.text);
        return true;
    };
    auto shown_count = [&] {
        std::lock_guard lock(mutex);
        return shown.size();
    };
    leave_message("5001", "first", own_table);
    // The poll interval is 20 ms; the first pass runs as soon as the worker starts.
    worker_ptr poller = start_message_poller(connection, own_table, record, 20ms);
    // QTRY keeps processing events and retries for up to 10 s until one message has been recorded.
    QTRY_COMPARE_WITH_TIMEOUT(shown_count(), std::size_t(1), 10000);
    // This message is left after the worker has started, so only a later pass can show it.
    leave_message("5002", "second", own_table);
    QTRY_COMPARE_WITH_TIMEOUT(shown_count(), std::size_t(2), 10000);

    // stop_worker reports success, and afterwards no worker is left running.
    EXPECT_TRUE(stop_worker(poller));
    EXPECT_EQ(running_worker_count(), 0u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM liuyan WHERE shifoubobao='no'"), "0");
}

}  // namespace
