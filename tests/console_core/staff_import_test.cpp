// The import's store in batches against the real server: the same workbook rows stored
// member by member into one table and in batches into another leave both tables holding
// the same records, however often a number is named; a row that cannot be stored fails
// alone.

#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "records/staff_row_writes.h"
#include "records/staff_tables.h"
#include "staff/staff_columns.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "db/transaction.h"
#include "office/xls_writer.h"
#include "office_test_support.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// A record or a workbook row (UTF-8): its number, its nickname and, at times, an address.
struct staff_record {
    std::string yy;
    std::string nickname;
    std::string address;
};

// One imported member as the store did it before batches, in a transaction of its own:
// the table's row of the same YY number is replaced only when it is the only one; with
// none, or with several, the row is added beside them.
bool store_imported_member_row(db_connection* connection, const std::string& table, const staff_row& row) {
    return db_run_in_transaction(connection, [&] {
        const result_ptr same_number = db_query(connection, "select *from " + sql_identifier(table) + " where " +
                                                                sql_text_equals_utf8(connection, "YY号", "=", row.yy));
        if (!same_number)
            return false;
        if (db_row_count(same_number) == 1 &&
            !db_execute(connection, delete_member_rows_statement(connection, table, row.yy)))
            return false;
        return db_execute(connection, insert_staff_row_statement(connection, table, row));
    });
}

class staff_import_store : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<test_database>(); }
    static void TearDownTestSuite() { database.reset(); }

    db_connection* connection() const { return database->connection(); }

    // Both tables made afresh in the given character set, holding `records`.
    void make_tables(const std::vector<staff_record>& records, const std::string& charset) {
        for (const std::string& table : {one_by_one, batched}) {
            database->execute("DROP TABLE IF EXISTS `" + table + "`");
            database->execute(create_staff_table_statement(table));
            database->execute("ALTER TABLE `" + table + "` CONVERT TO CHARACTER SET " + charset);
            for (const staff_record& record : records)
                database->execute("INSERT INTO `" + table + "` (`YY号`, `昵称`, `状态`) VALUES (" +
                                  sql_value_utf8(connection(), record.yy) + ", " +
                                  sql_value_utf8(connection(), record.nickname) + ", '在线')");
        }
    }

    // What the store did before batches: each member in its own transaction.
    import_outcome store_one_by_one(const std::vector<report_cells>& rows) const {
        import_outcome outcome;
        for (const report_cells& cells : rows)
            ++(store_imported_member_row(connection(), one_by_one, staff_row_of(cells)) ? outcome.stored
                                                                                        : outcome.failed);
        return outcome;
    }

    // Every record of a table in the server's order (the order they were added in), all
    // 13 columns.
    std::vector<std::string> records_of(const std::string& table) const {
        return database->column("SELECT CONCAT_WS('|', `昵称`, `部门`, `职位`, `YY号`, `QQ号`, `微信号`, "
                                "`手机号码`, `在线时间`, `入会时间`, `审核人`, `地址`, `备注`, `状态`) FROM `" +
                                table + "`");
    }

    static std::vector<report_cells> workbook_rows(const std::vector<staff_record>& members) {
        std::vector<report_cells> rows;
        for (const staff_record& m : members) {
            report_cells cells(staff_column_count);
            cells[number_column] = std::to_string(rows.size() + 1);
            cells[nickname_column] = utf8_to_gbk(m.nickname);
            cells[yy_column] = utf8_to_gbk(m.yy);
            cells[address_column] = utf8_to_gbk(m.address);
            cells[status_column] = "在线"_gbk;
            rows.push_back(cells);
        }
        return rows;
    }

    static std::unique_ptr<test_database> database;
    const std::string one_by_one = "importones";
    const std::string batched = "importmany";
};

std::unique_ptr<test_database> staff_import_store::database;

struct import_case {
    const char* name;
    std::vector<staff_record> records;   // in the table before
    std::vector<staff_record> workbook;  // the rows imported, in order
    std::size_t failed = 0;              // rows that cannot be stored
    std::string charset = "utf8mb4";
};

// Members numbered from `first`, each named once.
std::vector<staff_record> distinct_members(int count, int first) {
    std::vector<staff_record> members;
    for (int i = 0; i < count; ++i)
        members.push_back({std::to_string(first + i), "成员" + std::to_string(i), ""});
    return members;
}

std::vector<staff_record> joined(std::vector<staff_record> first, const std::vector<staff_record>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Workbooks with numbers named more than once, beside none, one or two records of theirs.
std::vector<import_case> batch_cases() {
    const std::string too_long(300, 'x');
    return {
        {"a number twice, no record before", {}, {{"5001", "甲", ""}, {"5001", "乙", ""}}},
        {"a number twice, one record before", {{"5001", "旧", ""}}, {{"5001", "甲", ""}, {"5001", "乙", ""}}},
        {"a number twice, two records before",
         {{"5001", "旧一", ""}, {"5001", "旧二", ""}},
         {{"5001", "甲", ""}, {"5001", "乙", ""}}},
        {"a number three times among others",
         {{"5002", "旧", ""}, {"5003", "旧", ""}, {"5003", "旧二", ""}},
         {{"5001", "甲", ""},
          {"5002", "乙", ""},
          {"5001", "丙", ""},
          {"5003", "丁", ""},
          {"5001", "戊", ""},
          {"5002", "己", ""},
          {"5004", "庚", ""}}},
        // The table's column compares "abc", "ABC " and "Abc" as one number.
        {"numbers the table takes for one",
         {{"abc", "旧", ""}, {"x", "旧", ""}},
         {{"ABC", "甲", ""}, {"abc ", "乙", ""}, {"X", "丙", ""}, {"Abc", "丁", ""}}},
        // ... but not "1😀" for "1😎", nor either for "1\uFFFD", which it weighs alike.
        {"numbers that differ beyond U+FFFF",
         {{"1😀", "旧", ""}},
         {{"1😎", "甲", ""}, {"1😀", "乙", ""}, {"1😎", "丙", ""}, {"1\uFFFD", "丁", ""}, {"1\uFFFD", "戊", ""}}},
        {"a table in the three-byte character set, whose column takes \"ábc\" for \"abc\"",
         {{"abc", "旧", ""}},
         {{"ABC", "甲", ""}, {"5003", "乙", ""}, {"ábc", "丙", ""}},
         0,
         "utf8mb3"},
        {"a row that cannot be stored among numbers named twice",
         {{"5001", "旧", ""}, {"5002", "旧", ""}},
         {{"5001", "甲", ""}, {"5002", "太长", too_long}, {"5001", "乙", ""}, {"5002", "丙", ""}},
         1},
        // The first batch ends with a member whose number the second batch names again.
        {"a number on both sides of a batch's end",
         {{"5001", "旧", ""}},
         joined(joined(distinct_members(999, 100000), {{"5001", "甲", ""}}), {{"5001", "乙", ""}, {"5002", "丙", ""}})},
    };
}

TEST_F(staff_import_store, BatchesStoreWhatMemberByMemberStores) {
    for (const import_case& c : batch_cases()) {
        SCOPED_TRACE(c.name);
        make_tables(c.records, c.charset);
        const std::vector<report_cells> rows = workbook_rows(c.workbook);

        const import_outcome expected = store_one_by_one(rows);
        const import_outcome outcome = store_imported_staff(session{connection(), {}, batched}, rows);

        EXPECT_EQ(expected.failed, c.failed);
        EXPECT_EQ(outcome.failed, expected.failed);
        EXPECT_EQ(outcome.stored, expected.stored);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(records_of(batched), records_of(one_by_one));
    }
}

// After a COMMIT whose answer was lost, the batch's members are counted as stored when the
// table holds what the batch left, and not when it holds what it held before.
TEST_F(staff_import_store, ABatchIsFoundWhereItWasStoredAndNowhereElse) {
    for (const import_case& c : batch_cases()) {
        if (c.failed > 0)
            continue;  // the batch is refused
        SCOPED_TRACE(c.name);
        make_tables(c.records, c.charset);
        std::vector<staff_row> members;
        for (const report_cells& cells : workbook_rows(c.workbook))
            members.push_back(staff_row_of(cells));
        const std::span<const staff_row> batch(members.data(), std::min<std::size_t>(members.size(), 1000));
        std::vector<imported_member_before> before;
        ASSERT_EQ(store_imported_member_rows(connection(), batched, batch, &before), transaction_end::committed);

        EXPECT_EQ(imported_members_found(connection(), batched, batch, before), std::optional(batch.size()));
        make_tables(c.records, c.charset);
        EXPECT_EQ(imported_members_found(connection(), batched, batch, before), std::optional<std::size_t>(0));
    }
}

// One member that the table refuses (an address longer than the column) rolls its batch
// back; the batch is then stored member by member, so the others are stored, the refused
// one keeps the record it had, and the count tells both.
TEST_F(staff_import_store, AFailureInsideABatchStillStoresTheOthers) {
    make_tables({{"6002", "原来的", ""}}, "utf8mb4");
    std::vector<staff_record> workbook = distinct_members(1500, 200000);
    workbook[1200] = {"6002", "乙", std::string(300, 'x')};
    const std::vector<report_cells> rows = workbook_rows(workbook);

    const import_outcome outcome = store_imported_staff(session{connection(), {}, batched}, rows);

    EXPECT_EQ(outcome.stored, 1499u);
    EXPECT_EQ(outcome.failed, 1u);
    EXPECT_EQ(database->scalar("SELECT COUNT(*) FROM `" + batched + "`"), "1500");
    EXPECT_EQ(database->column("SELECT `昵称` FROM `" + batched + "` WHERE `YY号` = '6002'"),
              std::vector<std::string>{"原来的"});
    EXPECT_EQ(database->scalar("SELECT `昵称` FROM `" + batched + "` WHERE `YY号` = '201201'"), "成员1201");
    EXPECT_EQ(import_outcome_text(outcome), "导入失败1条，成功1499条"_gbk);
}

// A workbook holding the private-use characters that databases filled through code page
// 936 hold (an export of one) is stored as it is, also into a table of the three-byte
// character set of such databases.
TEST_F(staff_import_store, AWorkbookOfPrivateUseCharactersIsStoredWhole) {
    sheet_rows sheet(2, sheet_row(staff_column_count));
    sheet[0][nickname_column] = "昵称"_gbk;
    sheet[1][number_column] = "1";
    sheet[1][nickname_column] = utf8_to_gbk("竖\uE78D排");
    sheet[1][yy_column] = "5001";
    sheet[1][address_column] = utf8_to_gbk("\uE816\uE855\uE864");
    sheet[1][status_column] = "离线"_gbk;
    scratch_folder folder;
    const std::string path = folder.file("staff.xls");
    ASSERT_TRUE(write_xls(path, sheet));
    std::vector<report_cells> rows;
    ASSERT_TRUE(read_list_rows(path, staff_column_count, rows));

    for (const char* charset : {"utf8mb4", "utf8mb3"}) {
        SCOPED_TRACE(charset);
        make_tables({}, charset);
        const import_outcome outcome = store_imported_staff(session{connection(), {}, batched}, rows);
        EXPECT_EQ(import_outcome_text(outcome), "导入成功，共1条"_gbk);
        EXPECT_EQ(records_of(batched), std::vector<std::string>{"竖\uE78D排|||5001|||||||\uE816\uE855\uE864||离线"});
    }
}

TEST_F(staff_import_store, NoTableStoresNothingAndCountsEveryRowFailed) {
    const import_outcome outcome =
        store_imported_staff(session{connection(), {}, ""}, workbook_rows(distinct_members(3, 7000)));
    EXPECT_EQ(outcome.stored, 0u);
    EXPECT_EQ(outcome.failed, 3u);
}

}  // namespace
