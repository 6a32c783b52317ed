// connection.ini as people and editors write it.

#include "db/connection_settings.h"
#include "db/sql_quote.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// One file's raw bytes, with the port and password that load_connection_settings must read from
// them. Every case expects the same database.
struct ini_case {
    const char* title;
    std::string bytes;
    unsigned port;
    std::string password;
};

// Widens ASCII text to UTF-16 little-endian after the FF FE mark. Each character is followed by a
// zero byte, so "a" becomes 61 00.
std::string utf16le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

TEST(connection_settings_file, keeps_the_password_and_checks_the_port) {
    const std::string plain = "[mysql]\r\nhost=127.0.0.1\r\nport=10300\r\npassword=s3cret\r\n";
    // A port of 0 marks a rejected value, such as letters, full-width digits, 0, 65536, a sign or
    // trailing text. A missing port gives 10245 instead. "[MySQL]" matches "[mysql]" and adds to
    // it, a bare key with no "=" is skipped, and keys of other sections are ignored.
    const std::vector<ini_case> cases = {
        {"plain", plain, 10300, "s3cret"},
        {"byte-order mark", "\xEF\xBB\xBF" + plain, 10300, "s3cret"},
        {"UTF-16 with its mark", utf16le(plain), 10300, "s3cret"},
        {"repeated section", "[mysql]\nport=10300\n[other]\nx=1\n[MySQL]\npassword=s3cret\n", 10300, "s3cret"},
        {"bare key line first", "[mysql]\npassword\npassword = s3cret \nport=10300\n", 10300, "s3cret"},
        {"first value counts", "[mysql]\npassword=s3cret\npassword=later\nport=10300\n", 10300, "s3cret"},
        {"no port: the default", "[mysql]\npassword=s3cret\n", 10245, "s3cret"},
        {"letters", "[mysql]\nport=abc\npassword=s3cret\n", 0, "s3cret"},
        {"full-width digits", "[mysql]\nport=\xEF\xBC\x91\xEF\xBC\x92\npassword=s3cret\n", 0, "s3cret"},
        {"zero", "[mysql]\nport=0\npassword=s3cret\n", 0, "s3cret"},
        {"too large", "[mysql]\nport=65536\npassword=s3cret\n", 0, "s3cret"},
        {"sign", "[mysql]\nport=+10300\npassword=s3cret\n", 0, "s3cret"},
        {"trailing text", "[mysql]\nport=10300x\npassword=s3cret\n", 0, "s3cret"},
        {"largest", "[mysql]\nport=65535\npassword=s3cret\n", 65535, "s3cret"},
        {"other section only", "[client]\npassword=s3cret\n", 10245, ""},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/connection.ini";
    for (const ini_case& c : cases) {
        SCOPED_TRACE(c.title);
        // Binary mode and truncation write each case's bytes exactly, with no newline translation
        // and nothing left from the case before.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const connection_settings settings = load_connection_settings(path);
        EXPECT_EQ(settings.port, c.port);
        EXPECT_EQ(settings.password, c.password);
        EXPECT_EQ(settings.database, "userzu");
    }
}

TEST(connection_settings_file, a_missing_file_gives_the_defaults_and_no_password) {
    // A path that cannot exist gives the default port 10245, the user "staffdesk" and an empty
    // password.
    const connection_settings settings = load_connection_settings("/nonexistent/connection.ini");
    EXPECT_EQ(settings.port, 10245u);
    EXPECT_EQ(settings.user, "staffdesk");
    EXPECT_TRUE(settings.password.empty());
}

// Quoting a value needs no connection and no client library set up first: in a process
// of its own, nothing of the library has run yet.
TEST(sql_value_without_connection, quotes_in_a_fresh_process) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary, so
    // nothing of the client library has run in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool right = sql_value(nullptr, "it's \\ \"x\"\n") == "'it\\'s \\\\ \\\"x\\\"\\n'";
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
