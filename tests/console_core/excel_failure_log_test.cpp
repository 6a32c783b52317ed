// What the workbook commands leave in the log when they fail: the file and the system's or
// the reader's reason for an export or an import, and for members the server refused, the
// server's reason and how many, never a member's values.

#include "excel/list_export.h"
#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "records/staff_tables.h"
#include "staff/staff_columns.h"

#include "log_capture.h"
#include "test_database.h"
#include "text/encoding.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Every member's values hold it; no log line may.
const std::string secret = "Zq7-secret";

class excel_failure_log : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

    QTemporaryDir folder;
    log_capture log;
};

struct unreadable_case {
    const char* what;
    std::string file;
    std::string content;  // written unless empty
    std::string reason;
};

TEST_F(excel_failure_log, an_import_that_cannot_read_its_file_logs_the_file_and_why) {
    const std::vector<unreadable_case> cases = {
        {"no such file", "missing.xls", "", "No such file or directory"},
        {"no workbook", "notes.xls", "name,yy\r\n" + secret + ",1001\r\n", "not"},
    };
    for (const unreadable_case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        if (!c.content.empty())
            std::ofstream(path(c.file), std::ios::binary) << c.content;
        std::vector<report_cells> rows;
        EXPECT_FALSE(read_list_rows(path(c.file), staff_column_count, rows));
        const std::vector<std::string> warnings = log.texts("staff.office");
        ASSERT_EQ(warnings.size(), 1u) << log.all();
        EXPECT_TRUE(holds(warnings.front(), "import failed: cannot read " + path(c.file) + ": ")) << warnings.front();
        EXPECT_TRUE(holds(warnings.front(), c.reason)) << warnings.front();
        EXPECT_FALSE(holds(log.all(), secret));
    }
}

TEST_F(excel_failure_log, an_export_that_cannot_save_logs_the_file_and_why) {
    const std::string target = path("gone/list.xls");
    list_snapshot list{{"昵称"_gbk}, {{utf8_to_gbk(secret)}}};
    EXPECT_FALSE(export_list_to_excel(list, target));
    const std::vector<std::string> warnings = log.texts("staff.office");
    ASSERT_EQ(warnings.size(), 1u) << log.all();
    EXPECT_TRUE(holds(warnings.front(), "export to " + target + " failed: ")) << warnings.front();
    EXPECT_TRUE(holds(warnings.front(), "No such file or directory")) << warnings.front();
    EXPECT_FALSE(holds(log.all(), secret));
}

// One member too long for its table: its statements were refused, and the log says by whom,
// why and how many, without a value of any member.
TEST_F(excel_failure_log, members_the_server_refuses_log_the_reason_and_the_count_not_the_values) {
    test_database db;
    const std::string table = "importlogs";
    db.execute(create_staff_table_statement(table));
    std::vector<report_cells> rows;
    for (const std::string& address : {std::string(), std::string(300, 'x')}) {
        report_cells cells(staff_column_count);
        cells[nickname_column] = utf8_to_gbk(secret + "-昵称");
        cells[yy_column] = std::to_string(5001 + rows.size());
        cells[phone_column] = utf8_to_gbk(secret);
        cells[address_column] = address;
        rows.push_back(cells);
    }
    const import_outcome outcome = store_imported_staff({db.connection(), {}, table}, rows);
    EXPECT_EQ(outcome.stored, 1u);
    EXPECT_EQ(outcome.failed, 1u);

    const std::vector<std::string> refusals = log.texts("staff.db");
    ASSERT_FALSE(refusals.empty()) << log.all();
    for (const std::string& refusal : refusals)
        EXPECT_TRUE(holds(refusal, "INSERT " + db.name() + "." + table +
                                       " refused by the server (error 1406: Data too long for column '地址'"))
            << refusal;
    EXPECT_EQ(log.texts("staff.console"), std::vector<std::string>{"import: 1 of 2 members not stored"});
    EXPECT_FALSE(holds(log.all(), secret)) << log.all();
}

}  // namespace
