// Leaving a message for the administrators.

#include "clockin_actions.h"
#include "clockin_test_support.h"

namespace {

// Each send converts both the number and the text from UTF-8 to GBK before calling leave_message
// on the fixture's connection, and returns the kiosk's replies in GBK, so the expected replies go
// through gbk_texts as well.
class leave_message_test : public two_accounts_database {
protected:
    std::vector<std::string> send(const std::string& yy, const std::string& text) {
        return leave_message(c(), utf8_to_gbk(yy), utf8_to_gbk(text));
    }
};

// The same number is added to both accounts, and bbbbbbbbbb is added first; the stored row still
// names aaaaaaaaaa, so the order of adding does not choose the account.
TEST_F(leave_message_test, files_the_message_under_the_first_account) {
    add_member("bbbbbbbbbb", {.yy = "1001"});
    add_member("aaaaaaaaaa", {.yy = "1001"});
    EXPECT_EQ(send("1001", "今晚请假"), gbk_texts({"留言成功！"}));
    EXPECT_EQ(messages_rows(),
              (std::vector<text_row>{{"1001", "2024-03-05 09:05:07", "今晚请假", "no", "aaaaaaaaaa"}}));
    // Sent twice, it is there twice; blanks are a message too.
    EXPECT_EQ(send("1001", "今晚请假"), gbk_texts({"留言成功！"}));
    EXPECT_EQ(send("1001", " "), gbk_texts({"留言成功！"}));
    EXPECT_EQ(messages_rows().size(), 3u);
    // A message adds no attendance row.
    EXPECT_TRUE(attendance().empty());
}

// The member is stored as "Ab1" and is found from "aB1", but the message row keeps the number as
// it was typed; the quote, the percent sign and the backslash reach the column unchanged.
TEST_F(leave_message_test, the_typed_number_and_text_are_stored_as_typed) {
    add_member("aaaaaaaaaa", {.yy = "Ab1"});
    EXPECT_EQ(send("aB1", "it's 50% done\\"), gbk_texts({"留言成功！"}));
    EXPECT_EQ(messages_rows(),
              (std::vector<text_row>{{"aB1", "2024-03-05 09:05:07", "it's 50% done\\", "no", "aaaaaaaaaa"}}));
}

struct refusal_case {
    const char* name;
    std::function<void(leave_message_test&)> arrange;
    const char* yy;
    const char* text;
    const char* message;
};

// Each case must leave the messages table empty, so a case that wrongly wrote a row would also
// show up in every later case.
TEST_F(leave_message_test, refusals_write_nothing) {
    const std::vector<refusal_case> cases = {
        {"unknown number, empty text", [](leave_message_test&) {}, "1001", "", "用户不存在！"},
        {"resigned in the first account only",
         [](leave_message_test& t) {
             // The member has resigned in aaaaaaaaaa but is active in bbbbbbbbbb, and the message
             // is still refused; the hostile-number case below finds nobody because its quotes are
             // matched as plain characters.
             t.add_member("aaaaaaaaaa", {.yy = "1001", .status = "离职"});
             t.add_member("bbbbbbbbbb", {.yy = "1001"});
         },
         "1001", "你好", "离职人员不能发消息！"},
        {"empty text", [](leave_message_test& t) { t.add_member("aaaaaaaaaa", {.yy = "1001"}); }, "1001", "",
         "请先添加留言消息！"},
        {"hostile number", [](leave_message_test& t) { t.add_member("aaaaaaaaaa", {.yy = "1001"}); }, "1' OR '1'='1",
         "你好", "用户不存在！"},
    };
    for (const refusal_case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // Both staff tables are emptied before each arrange, so members from one case never reach
        // the next.
        db.execute("DELETE FROM aaaaaaaaaa");
        db.execute("DELETE FROM bbbbbbbbbb");
        test_case.arrange(*this);
        EXPECT_EQ(send(test_case.yy, test_case.text), gbk_texts({test_case.message}));
        EXPECT_TRUE(messages_rows().empty());
    }
}

}  // namespace

namespace {

// A message longer than the column holds is refused whole, never stored cut short.
TEST_F(leave_message_test, an_over_long_message_fails_and_is_not_cut) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    // A message of 2000 single-byte characters is refused, while one of 1024 is stored, so the
    // refusal depends on the length.
    EXPECT_EQ(send("1001", std::string(2000, 'x')), gbk_texts({"留言失败！"}));
    EXPECT_TRUE(messages_rows().empty());
    EXPECT_EQ(send("1001", std::string(1024, 'x')), gbk_texts({"留言成功！"}));
}

}  // namespace
