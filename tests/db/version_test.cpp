// Reading the version row of table banben.

#include "records/version.h"
#include "test_database.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from an empty banben table, cleared in SetUp, so rows left by an earlier test
// cannot become the row that is read.
class version_test : public ::testing::Test {
protected:
    void SetUp() override { db.execute("DELETE FROM banben"); }
    test_database db;
};

TEST_F(version_test, the_first_row_gives_the_version_and_the_address_in_gbk) {
    // Two rows go in and only the values of the one inserted first are expected back; both hold
    // non-ASCII text, so the comparison checks the GBK form the reader returns.
    db.execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES "
               "('v2.0版', 'http://127.0.0.1:1/新.bin'), ('v3.0', 'http://127.0.0.1:1/other')");
    version_record row = read_version_record(db.connection());
    EXPECT_EQ(row.remote_version, "v2.0版"_gbk);
    EXPECT_EQ(row.download_url, "http://127.0.0.1:1/新.bin"_gbk);
}

// An empty table and a row of NULLs both read as empty strings rather than failing.
TEST_F(version_test, no_row_or_null_values_read_as_empty_texts) {
    version_record none = read_version_record(db.connection());
    EXPECT_EQ(none.remote_version, "");
    EXPECT_EQ(none.download_url, "");

    db.execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES (NULL, NULL)");
    version_record nulls = read_version_record(db.connection());
    EXPECT_EQ(nulls.remote_version, "");
    EXPECT_EQ(nulls.download_url, "");
}

TEST_F(version_test, blanks_and_letter_case_are_kept_as_stored) {
    db.execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES ('V1.0 ', ' http://x ')");
    version_record row = read_version_record(db.connection());
    EXPECT_EQ(row.remote_version, "V1.0 ");
    EXPECT_EQ(row.download_url, " http://x ");
}

TEST_F(version_test, without_a_connection_both_are_empty) {
    // A null connection is accepted and gives the same empty record.
    version_record row = read_version_record(nullptr);
    EXPECT_EQ(row.remote_version, "");
    EXPECT_EQ(row.download_url, "");
}

}  // namespace
