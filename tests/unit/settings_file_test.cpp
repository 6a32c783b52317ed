/*
 * Checks the INI access behind data.ini and the settings built on it. write_profile_string and
 * read_profile_string follow the profile-file rules the cases spell out: names compare ignoring
 * case, read values are trimmed and unquoted, and reads stop at a byte limit without splitting a
 * GBK character. Writes rewrite the file with CRLF line ends, leave no temporary file, and refuse
 * to grow it past what a read takes in. write_setting uses one name as both section and key.
 * Department and position lists are values separated by "，", appended one item at a time.
 */
#include "settings/department_position.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"

#include "log_capture.h"
#include "platform/run_directory.h"
#include "settings/settings_file_read.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX and creates the directory, so each test gets its own data.ini.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ini_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        path = (fs::path(directory) / "data.ini").string();
    }
    // remove_all clears the directory together with whatever a failing test left in it.
    void TearDown() override { fs::remove_all(directory); }

    // Binary streams pass the bytes unchanged, so CRLF, LF and GBK cases reach the code exactly as
    // written.
    void put(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    std::string contents() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lets a test check that writes leave nothing beside data.ini.
    std::vector<std::string> files_in_directory() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string directory;
    std::string path;
};

// One write starting from a given file: after is the exact set of bytes expected once section and
// key hold value.
struct write_case {
    const char* name;
    std::optional<std::string> before;  // none: no file yet
    std::string section, key, value;
    std::string after;
};

TEST_F(IniFileTest, WritesBuildTheExpectedFile) {
    const std::string gbk_section = "部门"_gbk;
    const std::string gbk_list = "，销售，客服"_gbk;
    // In these cases every CR, LF or NUL inside a value becomes a blank. The "line breaks" case
    // turns "a\r\n[pass]\npass=stolen\r" into "a  [pass] pass=stolen ", so a value can never begin
    // a section or key of its own.
    const write_case cases[] = {
        {"creates the file", std::nullopt, "user", "user", "abc", "[user]\r\nuser=abc\r\n"},
        {"new section goes at the end", "[a]\r\na=1\r\n", "user", "user", "x", "[a]\r\na=1\r\n[user]\r\nuser=x\r\n"},
        {"file without a final line end", "[a]\r\na=1", "user", "user", "x", "[a]\r\na=1\r\n[user]\r\nuser=x\r\n"},
        {"replaces in place, other sections kept", "[a]\r\na=1\r\n[user]\r\nuser=old\r\n[b]\r\nb=2\r\n", "user", "user",
         "new", "[a]\r\na=1\r\n[user]\r\nuser=new\r\n[b]\r\nb=2\r\n"},
        {"new key goes after the section's last line, before blank lines", "[user]\r\nother=1\r\n\r\n[b]\r\nb=2\r\n",
         "user", "user", "x", "[user]\r\nother=1\r\nuser=x\r\n\r\n[b]\r\nb=2\r\n"},
        {"new key in an empty section at the end", "[user]\r\n", "user", "user", "x", "[user]\r\nuser=x\r\n"},
        {"names compare ignoring case, the file's spelling stays", "[USER]\r\n  User = old \r\n", "user", "uSeR", "x",
         "[USER]\r\nUser=x\r\n"},
        {"the same name in another section is not touched", "[a]\r\nuser=1\r\n", "user", "user", "x",
         "[a]\r\nuser=1\r\n[user]\r\nuser=x\r\n"},
        {"the first of two sections changes", "[user]\r\nuser=1\r\n[user]\r\nuser=2\r\n", "user", "user", "x",
         "[user]\r\nuser=x\r\n[user]\r\nuser=2\r\n"},
        {"LF line ends become CRLF", "[a]\na=1\n[user]\nuser=old\n", "user", "user", "x",
         "[a]\r\na=1\r\n[user]\r\nuser=x\r\n"},
        {"comments kept", "; note\r\n[user]\r\n; user=1\r\nuser=old\r\n", "user", "user", "x",
         "; note\r\n[user]\r\n; user=1\r\nuser=x\r\n"},
        {"empty value", "[user]\r\nuser=old\r\n", "user", "user", "", "[user]\r\nuser=\r\n"},
        {"leading control characters and blanks of names skipped", std::nullopt, " \tuser", "\x01user", "x",
         "[user]\r\nuser=x\r\n"},
        {"line breaks in a value stay on one line", "[pass]\r\npass=\r\n", "user", "user", "a\r\n[pass]\npass=stolen\r",
         "[pass]\r\npass=\r\n[user]\r\nuser=a  [pass] pass=stolen \r\n"},
        {"NUL in a value becomes a blank", std::nullopt, "user", "user", std::string("a\0b", 3),
         "[user]\r\nuser=a b\r\n"},
        {"GBK section and value byte for byte", std::nullopt, gbk_section, gbk_section, gbk_list,
         "[" + gbk_section + "]\r\n" + gbk_section + "=" + gbk_list + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first makes before the whole starting content, and makes "none" really
        // mean that no file exists.
        fs::remove(path);
        if (c.before)
            put(*c.before);
        // ASSERT stops the loop at a failed write, because comparing the contents would then mean
        // nothing.
        ASSERT_TRUE(write_profile_string(path, c.section, c.key, c.value));
        EXPECT_EQ(contents(), c.after);
    }
}

// An empty expected covers every way the value is not found: no file, no section, no key, or a
// line without "=".
struct read_case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    std::string section, key;
    std::string expected;
};

TEST_F(IniFileTest, ReadsFindTheValueAsWindowsDoes) {
    // A key counts only under its own section, and the first match wins. Blanks around the value
    // go, and one matching pair of quotes is stripped, while an unmatched or lone quote stays. The
    // section whose name has "]" as its second byte must still be found, so the closing bracket is
    // not simply the first "]" byte.
    const read_case cases[] = {
        {"missing file", std::nullopt, "user", "user", ""},
        {"missing section", "[a]\r\na=1\r\n", "user", "user", ""},
        {"missing key", "[user]\r\nother=1\r\n", "user", "user", ""},
        {"key of another section", "[a]\r\nuser=1\r\n[user]\r\n", "user", "user", ""},
        {"key before any section", "user=1\r\n[user]\r\n", "user", "user", ""},
        {"plain", "[user]\r\nuser=abc\r\n", "user", "user", "abc"},
        {"names ignore case", "[User]\r\nUSER=abc\r\n", "uSer", "user", "abc"},
        {"blanks around = and at the end", "[user]\r\n  user  =  a b \t \r\n", "user", "user", "a b"},
        {"double quotes removed", "[user]\r\nuser=\" a b \"\r\n", "user", "user", " a b "},
        {"single quotes removed", "[user]\r\nuser='x'\r\n", "user", "user", "x"},
        {"unmatched quote kept", "[user]\r\nuser=\"x\r\n", "user", "user", "\"x"},
        {"a lone quote kept", "[user]\r\nuser=\"\r\n", "user", "user", "\""},
        {"LF line ends", "[a]\na=1\n[user]\nuser=abc\n", "user", "user", "abc"},
        {"last line without line end", "[user]\r\nuser=abc", "user", "user", "abc"},
        {"line without =", "[user]\r\nuser\r\n", "user", "user", ""},
        {"first of two keys", "[user]\r\nuser=1\r\nuser=2\r\n", "user", "user", "1"},
        {"value holds =", "[user]\r\nuser=a=b\r\n", "user", "user", "a=b"},
        {"section name with a ] as second byte", "[\x81\x5D]\r\nk=v\r\n", "\x81\x5D", "k", "v"},
        {"name with leading blanks", "[user]\r\nuser=abc\r\n", "  user", "\t\nuser", "abc"},
        {"name empty after skipping", "[user]\r\nuser=abc\r\n", " ", "user", ""},
        {"GBK value byte for byte", "[zhuantai]\r\nzhuantai=\xA1\xCC\r\n", "zhuantai", "zhuantai", "\xA1\xCC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        if (c.content)
            put(*c.content);
        EXPECT_EQ(read_profile_string(path, c.section, c.key), c.expected);
    }
}

TEST_F(IniFileTest, ReadGivesAtMost10239Bytes) {
    // 10239 bytes is the default read limit; a value of exactly that length comes back whole.
    std::string exact(10239, 'x');
    ASSERT_TRUE(write_profile_string(path, "s", "k", exact));
    EXPECT_EQ(read_profile_string(path, "s", "k"), exact);

    std::string longer = std::string(10239, 'a') + "bcd";
    ASSERT_TRUE(write_profile_string(path, "s", "k", longer));
    EXPECT_EQ(read_profile_string(path, "s", "k"), std::string(10239, 'a'));
    // A larger limit passed as the fourth argument returns the value in full.
    EXPECT_EQ(read_profile_string(path, "s", "k", 20000), longer);

    // A character that would not fit whole is left out, never cut in two.
    const std::string grin = "😀"_gbk;  // four bytes
    // Worked through: 10237 'a' plus four bytes would need 10241, so the emoji is dropped. With
    // 10235 'a' the emoji ends at byte 10239 and fits, and the 'b' is dropped. 10238 'a' plus a
    // two-byte character is 10240, so that character goes. A lone 0x80 is one byte and fits.
    const struct {
        std::string value;
        std::string read;
    } cut_cases[] = {
        {std::string(10237, 'a') + grin, std::string(10237, 'a')},
        {std::string(10235, 'a') + grin + "b", std::string(10235, 'a') + grin},
        {std::string(10238, 'a') + "中"_gbk, std::string(10238, 'a')},
        {std::string(10238, 'a') + "\x80" + "b", std::string(10238, 'a') + "\x80"},
    };
    for (const auto& c : cut_cases) {
        ASSERT_TRUE(write_profile_string(path, "s", "k", c.value));
        EXPECT_EQ(read_profile_string(path, "s", "k"), c.read);
    }
}

TEST_F(IniFileTest, LeadingControlCharactersOfThePathAreSkipped) {
    // Blanks and control characters before the path are skipped on write and on read, so all three
    // calls name the same file.
    ASSERT_TRUE(write_profile_string(" \t" + path, "user", "user", "abc"));
    EXPECT_EQ(read_profile_string(path, "user", "user"), "abc");
    EXPECT_EQ(read_profile_string("\x01 " + path, "user", "user"), "abc");
}

TEST_F(IniFileTest, WritesThatCannotBeDoneReportFalseAndChangeNothing) {
    put("[user]\r\nuser=keep\r\n");
    const std::string before = contents();
    // The missing folder is not created; the write fails instead.
    EXPECT_FALSE(write_profile_string(directory + "/missing/data.ini", "user", "user", "x"));
    EXPECT_FALSE(fs::exists(directory + "/missing"));
    // Each of these is refused before the file is touched: a path or section empty after skipping,
    // an empty key, or a section or key holding a line break.
    EXPECT_FALSE(write_profile_string(" \t", "user", "user", "x"));
    EXPECT_FALSE(write_profile_string(path, "  ", "user", "x"));
    EXPECT_FALSE(write_profile_string(path, "user", "", "x"));
    EXPECT_FALSE(write_profile_string(path, "user\r\n[pass]", "user", "x"));
    EXPECT_FALSE(write_profile_string(path, "user", "us\ner", "x"));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(read_profile_string("", "user", "user"), "");
    // A path that exists but cannot be read as a file is left alone.
    EXPECT_FALSE(write_profile_string(directory, "user", "user", "x"));
    EXPECT_TRUE(fs::is_directory(directory));
}

// A write that would make the file larger than a read takes in is refused and logged, and
// the file stays as it was, so its settings still read; up to the limit it is written.
TEST_F(IniFileTest, AWriteThatWouldPassTheReadLimitIsRefused) {
    // start is exactly max_settings_file_bytes - room bytes long: head, the x's, and the final
    // CRLF (the - 2). Lengthening user's value "alice" by room bytes reaches the limit exactly,
    // and one more byte passes it.
    const std::string head = "[user]\r\nuser=alice\r\n[list]\r\nlist=";
    const std::size_t room = 10;  // what the file may still grow by
    const std::string start = head + std::string(max_settings_file_bytes - room - head.size() - 2, 'x') + "\r\n";
    struct limit_case {
        const char* what;
        std::function<bool()> write;
        bool written;
    };
    // A new key adds at least "[zhuantai]\r\n", 12 bytes, which is more than the 10 bytes of room.
    // An appended item also brings its two-byte separator, so room - 2 bytes fit and room - 1 do
    // not.
    const limit_case cases[] = {
        {"a value up to the limit", [&] { return write_setting(path, "user", "alice" + std::string(room, 'y')); },
         true},
        {"a value one byte over", [&] { return write_setting(path, "user", "alice" + std::string(room + 1, 'y')); },
         false},
        {"a new key", [&] { return write_setting(path, "zhuantai", "x"); }, false},
        {"an item up to the limit", [&] { return append_to_settings_list(path, "list", std::string(room - 2, 'z')); },
         true},
        {"an item one byte over", [&] { return append_to_settings_list(path, "list", std::string(room - 1, 'z')); },
         false},
        {"a shorter value", [&] { return write_setting(path, "user", "al"); }, true},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same nearly full file, with a fresh log_capture so that only
        // this write's messages are counted.
        put(start);
        log_capture log;
        EXPECT_EQ(c.write(), c.written);
        if (c.written) {
            EXPECT_LE(contents().size(), max_settings_file_bytes);
            EXPECT_TRUE(log.texts("staff.settings").empty()) << log.all();
        } else {
            EXPECT_EQ(contents(), start);
            const std::vector<std::string> warnings = log.texts("staff.settings");
            ASSERT_EQ(warnings.size(), 1u) << log.all();
            EXPECT_TRUE(holds(warnings.front(), "not written: it would grow to")) << warnings.front();
            // The warning gives the size the file would reach, but no log text may contain the
            // rejected value's y's.
            EXPECT_FALSE(holds(log.all(), "yyyy")) << "the value is never logged";
        }
        // Whatever the outcome, user still reads back and only data.ini is in the directory.
        EXPECT_FALSE(read_setting(path, "user").empty());
        EXPECT_EQ(files_in_directory(), std::vector<std::string>{"data.ini"});
    }
}

TEST_F(IniFileTest, WritesLeaveNoTemporaryFilesBehind) {
    // Each of the five writes adds a new section, and after them data.ini is still the only file.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(write_profile_string(path, "k" + std::to_string(i), "k", "v"));
    EXPECT_EQ(files_in_directory(), std::vector<std::string>{"data.ini"});
}

// Eight threads write 15 keys each into one file while also reading it. All 120 values must read
// back afterwards, so the test fails if one writer's rewrite of the file drops another writer's
// key.
TEST_F(IniFileTest, ConcurrentWritersToDifferentKeysAllSurvive) {
    constexpr int thread_count = 8;
    constexpr int keys_per_thread = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([this, t] {
            for (int k = 0; k < keys_per_thread; ++k) {
                std::string name = "t" + std::to_string(t) + "k" + std::to_string(k);
                write_profile_string(path, name, name, "value of " + name);
                read_profile_string(path, "t0k0", "t0k0");
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < thread_count; ++t)
        for (int k = 0; k < keys_per_thread; ++k) {
            std::string name = "t" + std::to_string(t) + "k" + std::to_string(k);
            EXPECT_EQ(read_profile_string(path, name, name), "value of " + name);
        }
    EXPECT_EQ(files_in_directory(), std::vector<std::string>{"data.ini"});
}

// Reuses the temporary-directory fixture for the settings helpers.
class SettingsFileTest : public IniFileTest {};

TEST_F(SettingsFileTest, NameIsSectionAndKey) {
    // The exact bytes show the name used as both section and key, with the GBK value stored byte
    // for byte.
    ASSERT_TRUE(write_setting(path, "zhuantai", "√"_gbk));
    EXPECT_EQ(contents(), "[zhuantai]\r\nzhuantai=\xA1\xCC\r\n");
    EXPECT_EQ(read_setting(path, "zhuantai"), "\xA1\xCC");
    EXPECT_EQ(read_setting(path, "user"), "");
    EXPECT_EQ(read_setting(directory + "/none.ini", "zhuantai"), "");
}

TEST_F(SettingsFileTest, SettingsFileLivesInTheRunDirectory) {
    // A run directory set with a trailing slash puts data.ini directly under it. An empty run
    // directory falls back to the executable's folder, read here from /proc/self/exe.
    set_run_directory(directory + "/");
    EXPECT_EQ(settings_file_path(), directory + "/data.ini");
    set_run_directory("");
    fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(run_directory(), executable.parent_path().string());
    EXPECT_EQ(settings_file_path(), executable.parent_path().string() + "/data.ini");
}

TEST_F(SettingsFileTest, AppendingBuildsAListThatStartsWithTheSeparator) {
    const std::string department = "部门"_gbk;
    // The first append starts the list with the separator, so splitting it gives an empty first
    // item before the real ones.
    ASSERT_TRUE(append_to_settings_list(path, department, "销售"_gbk));
    EXPECT_EQ(read_setting(path, department), "，销售"_gbk);
    ASSERT_TRUE(append_to_settings_list(path, department, "客服"_gbk));
    EXPECT_EQ(read_setting(path, department), "，销售，客服"_gbk);
    EXPECT_EQ(split_settings_list(read_setting(path, department)),
              (std::vector<std::string>{"", "销售"_gbk, "客服"_gbk}));
}

// A department or position holding "，" would read back as two items: that one is refused
// with its message, and the other text is added all the same. The search steps over
// two-byte characters, so bytes A3 AC across two of them are no separator. A data.ini
// that cannot take the addition says "添加失败".
TEST_F(SettingsFileTest, AnItemHoldingTheSeparatorIsRefusedAlone) {
    // Only a real full-width comma counts: an ASCII comma, plain text and empty text hold no
    // separator.
    const std::pair<std::string, bool> items[] = {
        {"销售，客服"_gbk, true}, {"，"_gbk, true},    {"客服，"_gbk, true}, {"销售,客服"_gbk, false},
        {"仯珸"_gbk, false},      {"销售"_gbk, false}, {"", false},
    };
    for (const auto& [item, holds] : items)
        EXPECT_EQ(holds_settings_list_separator(item), holds) << gbk_to_utf8(item);

    const std::string refusal = "部门和职位不能含有“，”"_gbk;
    const std::string failed = "添加失败"_gbk;
    struct addition_case {
        const char* title;
        bool full;  // data.ini holds as much as a read takes in
        std::string department, position;
        std::string departments_after, positions_after;
        bool department_added, position_added;
        std::vector<std::string> messages;
    };
    // Each text is judged on its own, and an empty department adds nothing and gives no message.
    // When data.ini is full, nothing is written, and "添加失败" follows any refusal. In the last case
    // "主播" is already a position, so nothing needs writing and no failure is reported.
    const addition_case cases[] = {
        {"department refused, position added",
         false,
         "销售，客服"_gbk,
         "组长"_gbk,
         "",
         "，主播，组长"_gbk,
         false,
         true,
         {refusal}},
        {"position refused, department added",
         false,
         "销售"_gbk,
         "主播，组长"_gbk,
         "，销售"_gbk,
         "，主播"_gbk,
         true,
         false,
         {refusal}},
        {"both refused", false, "，"_gbk, "客服，"_gbk, "", "，主播"_gbk, false, false, {refusal}},
        {"refused beside an empty text", false, "", "a，b"_gbk, "", "，主播"_gbk, false, false, {refusal}},
        {"no separator across two characters",
         false,
         "仯珸"_gbk,
         "主播"_gbk,
         "，仯珸"_gbk,
         "，主播"_gbk,
         true,
         false,
         {}},
        {"data.ini full", true, "销售"_gbk, "组长"_gbk, "", "，主播"_gbk, false, false, {failed}},
        {"data.ini full and a text refused",
         true,
         "销售，客服"_gbk,
         "组长"_gbk,
         "",
         "，主播"_gbk,
         false,
         false,
         {refusal, failed}},
        {"data.ini full, nothing new", true, "", "主播"_gbk, "", "，主播"_gbk, false, false, {}},
    };
    for (const addition_case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(path);
        // Every case starts with the positions holding "，主播", so adding "主播" again finds a
        // duplicate.
        ASSERT_TRUE(write_setting(path, "职位"_gbk, "，主播"_gbk));
        if (c.full) {
            // The full file is padded with a comment line ("; " plus x's) to exactly
            // max_settings_file_bytes, so any addition passes the limit while the existing
            // settings still read.
            const std::string head = contents() + "; ";
            put(head + std::string(max_settings_file_bytes - head.size() - 2, 'x') + "\r\n");
        }
        const std::string before = contents();
        // The two flags tell what was written; department_position_addition_messages turns them
        // into the user's messages, with any refusal before the failure.
        const department_position_addition addition = add_to_department_position_lists(path, c.department, c.position);
        EXPECT_EQ(read_setting(path, "部门"_gbk), c.departments_after);
        EXPECT_EQ(read_setting(path, "职位"_gbk), c.positions_after);
        EXPECT_EQ(addition.department_added, c.department_added);
        EXPECT_EQ(addition.position_added, c.position_added);
        EXPECT_EQ(department_position_addition_messages(addition), c.messages);
        if (c.full)
            EXPECT_EQ(contents(), before);
    }
}

TEST_F(SettingsFileTest, AppendingKeepsAListLongerThanAReadGives) {
    std::string long_list;
    // 2000 items make the list longer than profile_read_limit. An append must keep the whole list
    // rather than a truncated read of it, and reading back with a 1 MiB limit checks every item.
    for (int i = 0; i < 2000; ++i)
        long_list += "，item"_gbk + std::to_string(i);
    ASSERT_GT(long_list.size(), profile_read_limit);
    ASSERT_TRUE(write_setting(path, "list", long_list));
    ASSERT_TRUE(append_to_settings_list(path, "list", "last"));
    EXPECT_EQ(read_profile_string(path, "list", "list", 1 << 20), long_list + "，last"_gbk);
}

// A data.ini written while the programs held GBK reads as it did, and a department typed
// now is found in it; characters that GBK lacks are added beside the old items.
TEST_F(SettingsFileTest, AListWrittenInGbkReadsAsItDid) {
    // [部门] 部门=，技术€，运营 in GBK bytes, the euro sign its single byte 0x80
    put("[\xB2\xBF\xC3\xC5]\r\n\xB2\xBF\xC3\xC5=\xA3\xAC\xBC\xBC\xCA\xF5\x80\xA3\xAC\xD4\xCB\xD3\xAA\r\n");
    // The bytes before any addition are kept to check that a duplicate leaves the file as it was
    // and that an addition only extends the last line.
    const std::string before = contents();
    std::vector<std::string> items;
    for (const std::string& item : read_department_position_lists(path).departments)
        items.push_back(gbk_to_utf8(item));
    // The first item is empty because the list begins with the separator; byte 0x80 reads back as
    // the euro sign within "技术€".
    EXPECT_EQ(items, (std::vector<std::string>{"", "技术€", "运营"}));

    // "技术€" is already in the list, so it is found and the file stays byte for byte the same.
    EXPECT_FALSE(add_to_department_position_lists(path, "技术€"_gbk, "").department_added);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(add_to_department_position_lists(path, "서울😀"_gbk, "").department_added);
    items.clear();
    for (const std::string& item : read_department_position_lists(path).departments)
        items.push_back(gbk_to_utf8(item));
    EXPECT_EQ(items, (std::vector<std::string>{"", "技术€", "运营", "서울😀"}));
    // Everything before the final CRLF is unchanged; the new item is written onto the end of that
    // same line.
    EXPECT_EQ(contents().substr(0, before.size() - 2), before.substr(0, before.size() - 2));
}

// Six threads append ten items each. Exactly 61 items, the leading empty one included, show that
// no append was lost to another running at the same time.
TEST_F(SettingsFileTest, ConcurrentAppendsAreNotLost) {
    constexpr int thread_count = 6;
    constexpr int items_per_thread = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < items_per_thread; ++i)
                append_to_settings_list(path, "list", std::to_string(t * 100 + i));
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<std::string> items = split_settings_list(read_setting(path, "list"));
    ASSERT_EQ(items.size(), 1u + thread_count * items_per_thread);
    EXPECT_EQ(items.front(), "");
}

TEST(SettingsListTest, SplitsAtTheFullWidthComma) {
    const std::string comma = "\xA3\xAC";
    // "埃" (B0 A3) followed by a character that starts with AC holds A3 AC across them.
    const std::string tricky = "\xB0\xA3\xAC\xA1";
    struct case_ {
        const char* name;
        std::string value;
        std::vector<std::string> expected;
    };
    // The separator is sought character by character over GBK. A trailing separator adds no empty
    // item, a leading one does, and an empty value gives no items at all.
    const case_ cases[] = {
        {"empty value", "", {}},
        {"leading comma gives an empty first item", comma + "A" + comma + "B", {"", "A", "B"}},
        {"trailing comma gives no empty last item", "A" + comma, {"A"}},
        {"two commas then an item", comma + comma + "A", {"", "", "A"}},
        {"empty item in the middle", "A" + comma + comma + "B", {"A", "", "B"}},
        {"only a comma", comma, {""}},
        {"ASCII comma is no separator", "A,B", {"A,B"}},
        {"comma bytes across two characters", comma + tricky + comma + "X", {"", tricky, "X"}},
        {"such characters alone", tricky, {tricky}},
        {"GBK's euro sign before a comma", "\x80" + comma + "A", {"\x80", "A"}},
        {"characters that GBK lacks", comma + "😀"_gbk + comma + "서울"_gbk, {"", "😀"_gbk, "서울"_gbk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_settings_list(c.value), c.expected);
    }
    // settings_list_separator gives the same GBK "，" bytes that splitting looks for.
    EXPECT_EQ(settings_list_separator(), "，"_gbk);
}

}  // namespace
