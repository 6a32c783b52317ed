// What a log line may say about a failed statement: its kind, built from keywords and names
// alone, and the server's error with any quoted value cut out.

#include "db/statement_text.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One case: a statement as sent to the server, and the kind a log line may show for it.
struct kind_case {
    const char* statement;
    const char* kind;
};

// The expected kinds show the rules: the first keyword is upper-cased ("select" gives "SELECT"),
// backquotes are dropped and a doubled backquote stands for one ("ab``cd" gives "ab`cd"), a schema
// and table keep their dot, and "INSERT INTO" is shortened to "INSERT" before a table name. When
// no keyword starts the text, as with an empty statement or one opening with a quoted value, the
// kind falls back to "statement".
TEST(statement_kind, names_the_first_word_and_the_table_never_a_value) {
    const std::vector<kind_case> cases = {
        {"UPDATE kaoqinbiao SET 昵称 ='x' WHERE YY号 = '1001'", "UPDATE kaoqinbiao"},
        {"UPDATE  `userzu`.`kaoqinbiao` SET  `是否出勤` =  '√' LIMIT 1 ;", "UPDATE userzu.kaoqinbiao"},
        {"select *from `abcdefghij` where YY号='1001'", "SELECT abcdefghij"},
        {"INSERT INTO userer (`user`, `pass`) VALUES ('bob', '$argon2id$v=19$secret')", "INSERT userer"},
        {"DELETE FROM kaoqinbiao WHERE YY号 = 'x FROM secret'", "DELETE kaoqinbiao"},
        {"CREATE TABLE IF NOT EXISTS `ab``cd` (id INT)", "CREATE ab`cd"},
        {"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_NAME = 'userer'",
         "SELECT information_schema.COLUMNS"},
        {"START TRANSACTION", "START TRANSACTION"},
        {"ROLLBACK TO SAVEPOINT `replaced`", "ROLLBACK TO SAVEPOINT"},
        {"SELECT GET_LOCK('clockin.0f3a', 0)", "SELECT GET_LOCK"},
        {"CREATE TRIGGER t_check BEFORE UPDATE ON userer FOR EACH ROW SET NEW.id = 1", "CREATE TRIGGER t_check"},
        // A value where a keyword or a name would stand is skipped, never shown.
        {"SELECT 'FROM secret' FROM t", "SELECT t"},
        {"SELECT 12345678", "SELECT"},
        {"INSERT INTO 'secret' VALUES (1)", "INSERT INTO"},
        {"SELECT \"it\\\"s FROM secret\" , 'don\\'t FROM secret'", "SELECT"},
        {"'secret' FROM t", "statement"},
        {"", "statement"},
        {"UPDATE t SET a = 'unclosed FROM secret", "UPDATE t"},
    };
    // Every case runs even after one fails, since EXPECT_EQ does not stop the loop.
    for (const kind_case& c : cases) {
        // A failure names the statement it came from.
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(statement_kind(c.statement), c.kind);
    }
}

// The error code is part of each case because the same quoting is cut for some codes and kept for
// others.
struct error_case {
    unsigned code;
    const char* server_text;
    const char* logged;
};

// A quoted value is cut from its opening quote to the end of the text and replaced by '...', so
// for ER_DUP_ENTRY the "for key" part goes too, and a quote inside the value cannot end the cut
// early. Backquoted names stay, an unclosed quote is still closed ("near 'secret" gives "near
// '...'"), and codes whose quotes hold only names keep their text unchanged.
TEST(server_error_without_values, cuts_quoted_values_and_keeps_quoted_names) {
    const std::vector<error_case> cases = {
        {ER_DUP_ENTRY, "Duplicate entry 'bob' for key 'user'", "Duplicate entry '...'"},
        {ER_TRUNCATED_WRONG_VALUE_FOR_FIELD,
         "Incorrect integer value: '$argon2id$v=19$m=65536' for column `userzu`.`userer`.`id` at row 1",
         "Incorrect integer value: '...' for column `userzu`.`userer`.`id` at row 1"},
        // A quote inside the value does not end the cut early.
        {ER_DUP_ENTRY, "Duplicate entry 'it's a secret' for key 'user'", "Duplicate entry '...'"},
        {ER_PARSE_ERROR, "You have an error in your SQL syntax; check the manual near 'secret' at line 1",
         "You have an error in your SQL syntax; check the manual near '...' at line 1"},
        {ER_PARSE_ERROR, "near 'secret", "near '...'"},
        // Codes whose quotes hold names only keep their text.
        {ER_DATA_TOO_LONG, "Data too long for column '备注' at row 1", "Data too long for column '备注' at row 1"},
        {ER_NO_SUCH_TABLE, "Table 'userzu.nosuch' doesn't exist", "Table 'userzu.nosuch' doesn't exist"},
        {CR_SERVER_LOST, "Lost connection to server during query", "Lost connection to server during query"},
        {ER_LOCK_DEADLOCK, "Deadlock found when trying to get lock; try restarting transaction",
         "Deadlock found when trying to get lock; try restarting transaction"},
    };
    // Each case passes its code and the server's text, and the result must match the logged text
    // exactly.
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.server_text);
        EXPECT_EQ(server_error_without_values(c.code, c.server_text), c.logged);
    }
}

}  // namespace
