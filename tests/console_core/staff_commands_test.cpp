// The staff commands as plain functions over the records, without a window.
#include "console_fixture.h"

#include "lists/join_date.h"
#include "records/staff_list.h"
#include "records/staff_tables.h"
#include "resigned/resigned_commands.h"
#include "staff/staff_columns.h"
#include "staff/staff_commands.h"
#include "staff/staff_lists.h"

namespace {

class staff_commands : public console_fixture {
protected:
    // Each test starts from an empty staff table made fresh under own_table. It is signed in as
    // user "admin" with that table as its own.
    void SetUp() override {
        console_fixture::SetUp();
        db().execute("DROP TABLE IF EXISTS `" + own_table + "`");
        db().execute(create_staff_table_statement(own_table));
        signed_in = session{connection, {login_column_kind::user, "admin", own_id}, own_table};
    }

    // Inserts one record directly, with values quoted by sql_value_utf8 and the status fixed to
    // 离线.
    void add(const std::string& yy, const std::string& remark) {
        db().execute("INSERT INTO `" + own_table + "` (`YY号`, `备注`, `状态`) VALUES (" +
                     sql_value_utf8(db().connection(), yy) + ", " + sql_value_utf8(db().connection(), remark) +
                     ", '离线')");
    }
    std::vector<std::string> all(const char* column) const {
        // Ordering by number and then remark gives a fixed order that the expected vectors rely
        // on.
        return db().column(std::string("SELECT `") + column + "` FROM `" + own_table + "` ORDER BY `YY号`, `备注`");
    }

    // A row of the list layout with a number and a remark (UTF-8).
    static report_cells cells(const std::string& yy, const std::string& remark) {
        // List cells hold GBK text, so the UTF-8 arguments are converted.
        report_cells row(staff_column_count);
        row[yy_column] = utf8_to_gbk(yy);
        row[remark_column] = utf8_to_gbk(remark);
        row[status_column] = "离线"_gbk;
        return row;
    }

    session signed_in;
};

TEST_F(staff_commands, StoringReplacesEveryRecordOfTheNumberOrNothing) {
    struct store_case {
        const char* name;
        int records_before;  // of number 100
        std::string remark;
        bool stored;
        std::vector<std::string> remarks_after;  // every record, by number then remark
    };
    // A 256-character remark makes the insert fail. The case expects both old records of 100 kept,
    // so the delete and the insert succeed or fail together.
    const std::string too_long(256, 'x');
    const store_case cases[] = {
        {"new number", 0, "new", true, {"new", "other"}},
        {"one record", 1, "new", true, {"new", "other"}},
        {"two records", 2, "new", true, {"new", "other"}},
        {"refused insert", 2, too_long, false, {"old", "old", "other"}},
    };
    for (const store_case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("DELETE FROM `" + own_table + "`");
        for (int i = 0; i < c.records_before; ++i)
            add("100", "old");
        add("200", "other");
        EXPECT_EQ(store_member(signed_in, "100", cells("100", c.remark)), c.stored);
        EXPECT_EQ(all("备注"), c.remarks_after);
    }
}

TEST_F(staff_commands, AnEditReplacesTheRecordsOfTheNumberItWasOpenedOn) {
    add("100", "old");
    add("300", "keep");
    // Opened on 100 but carrying 101: the record of 100 is replaced by one numbered 101, and 300
    // is kept.
    EXPECT_TRUE(store_member(signed_in, "100", cells("101", "moved")));
    EXPECT_EQ(all("YY号"), (std::vector<std::string>{"101", "300"}));
}

TEST_F(staff_commands, QuotesInNumbersAndValuesAreTakenAsData) {
    const std::string number = "1' OR '1'='1";
    const std::string remark = "x' WHERE '1'='1";
    add("100", "a");
    add(number, "b");
    add("300", "c");
    EXPECT_TRUE(set_resigned_remark(signed_in, utf8_to_gbk(number), utf8_to_gbk(remark)));
    EXPECT_TRUE(mark_member_resigned(signed_in, utf8_to_gbk(number)));
    // Sorted by number, "1' OR '1'='1" comes first because a quote sorts before "0" of "100". Its
    // remark is therefore first.
    EXPECT_EQ(all("备注"), (std::vector<std::string>{remark, "a", "c"}));
    EXPECT_EQ(all("状态"), (std::vector<std::string>{"离职", "离线", "离线"}));
    EXPECT_TRUE(restore_member(signed_in, utf8_to_gbk(number)));
    // A backtick, parenthesis and semicolon appended to the remark are stored as text too.
    EXPECT_TRUE(store_member(signed_in, utf8_to_gbk(number), cells(number, remark + "`);")));
    EXPECT_TRUE(delete_members(signed_in, {"100", utf8_to_gbk(number)}));
    EXPECT_EQ(all("YY号"), std::vector<std::string>{"300"});

    // A table name is a name, whatever it holds.
    session other = signed_in;
    // A table name with a backtick and a comment marker makes both commands fail, and record 300
    // survives.
    other.own_staff_table = own_table + "` WHERE 1=1; --";
    EXPECT_FALSE(delete_members(other, {"300"}));
    EXPECT_FALSE(load_staff_records(other));
    EXPECT_EQ(all("YY号"), std::vector<std::string>{"300"});
}

// Only year年month月day日 is accepted, with digits padded or not and no surrounding blanks, and the
// date must exist. A three-digit year passes but a five-digit one does not.
TEST(join_date, ReadsOnlyTheWrittenFormAsADate) {
    const std::pair<const char*, std::optional<QDate>> cases[] = {
        {"2024年2月3日", QDate(2024, 2, 3)},
        {"2024年02月03日", QDate(2024, 2, 3)},
        {"999年12月31日", QDate(999, 12, 31)},
        {"2024年2月30日", std::nullopt},
        {"2024年13月1日", std::nullopt},
        {"2024-02-03", std::nullopt},
        {"2024年2月3", std::nullopt},
        {" 2024年2月3日", std::nullopt},
        {"2024年2月3日 ", std::nullopt},
        {"20240年2月3日", std::nullopt},
        {"年月日", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(parse_join_date(utf8_to_gbk(text)), date) << text;
}

}  // namespace
