// What the set-up script leaves behind: connection.ini readable by its owner only, with a
// password of its own, and an application user that may do in userzu only what the
// programs do.

#include "test_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(installation, connection_ini_is_private_and_holds_a_drawn_password) {
    const char* path = std::getenv("STAFF_TEST_CONNECTION_INI");
    if (!path || !*path)
        GTEST_SKIP() << "the tests were not given the set-up script's connection.ini";
    struct stat status {};
    ASSERT_EQ(stat(path, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const connection_settings settings = test_server_settings();
    EXPECT_GE(settings.password.size(), 20u);
}

TEST(installation, the_application_user_may_only_read_and_write_rows_and_make_tables) {
    test_database db;
    std::string userzu_grant;
    for (const std::string& grant : db.column("SHOW GRANTS FOR CURRENT_USER()"))
        if (grant.find("ON `userzu`.*") != std::string::npos)
            userzu_grant = grant;
    EXPECT_EQ(userzu_grant.substr(0, userzu_grant.find(" ON ")), "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE");
    // Nothing on the whole server but the right to connect.
    for (const std::string& grant : db.column("SHOW GRANTS FOR CURRENT_USER()"))
        if (grant.find(" ON *.* ") != std::string::npos) {
            EXPECT_TRUE(grant.starts_with("GRANT USAGE ON *.* ")) << grant;
        }
}

}  // namespace
