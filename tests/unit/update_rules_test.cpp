// The rules of the version check and of the update file's name.

#include "text/encoding.h"
#include "update/update_file.h"
#include "update/version_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The check compares bytes and nothing else: any case change, leading or trailing blank, extra
// digit or tab is a different version.
TEST(update_rules, only_the_very_same_bytes_are_the_built_in_version) {
    EXPECT_TRUE(is_built_in_version("v1.0"));
    for (const char* other : {"", "V1.0", "v1.0 ", " v1.0", "v1.00", "v1.1", "v1.0\t"})
        EXPECT_FALSE(is_built_in_version(other)) << '"' << other << '"';
    // The length 5 keeps the trailing NUL inside the string; a plain literal would stop before it
    // and equal "v1.0".
    EXPECT_FALSE(is_built_in_version(std::string("v1.0\0", 5)));
    // "\xA1\xA1" is appended as raw bytes after the GBK form, so the version is refused even
    // though it looks blank-padded.
    EXPECT_FALSE(is_built_in_version("v1.0"_gbk + "\xA1\xA1"));  // a full-width blank
}

// A case's version is GBK while the expected name is UTF-8, so the name function must convert it;
// a name of nullopt means the version is refused.
struct name_case {
    std::string executable;
    std::string version;              // GBK
    std::optional<std::string> name;  // UTF-8
};

// The executable's name is cut at its first dot and the version appended: "console.bin.old" with
// "v2" gives "consolev2".
TEST(update_rules, the_new_name_is_the_own_name_to_its_first_dot_and_the_version) {
    const std::vector<name_case> cases = {
        {"console", "v1.1", "consolev1.1"},
        {"member", "v1.1", "memberv1.1"},
        {"console.bin.old", "v2", "consolev2"},
        {"console", "版本2"_gbk, "console版本2"},
        // "\" is the second byte of these GBK characters: they are not a "\".
        {"console", "\x81\x5c\x95\x5c", "console乗昞"},
        {"console", "v1.1 beta", "consolev1.1 beta"},
        {"console", "..", "console.."},
    };
    for (const name_case& c : cases)
        EXPECT_EQ(update_file_name(c.executable, c.version), c.name) << c.executable << " " << c.version;
}

// Refused are an empty version, any slash or backslash, and control bytes such as newline, tab,
// NUL, DEL and ESC. Also refused are names that come out as the executable itself ("console.v1"
// cut to "console" plus ".v1"), as "." or "..", and any name built from an empty executable.
TEST(update_rules, a_version_that_could_steer_the_path_is_refused) {
    const std::vector<name_case> cases = {
        {"console", "", std::nullopt},
        {"console", "/../../etc/cron.d/x", std::nullopt},
        {"console", "v1/1", std::nullopt},
        {"console", "..\\v1.1", std::nullopt},
        {"console", "v1.1\n", std::nullopt},
        {"console", "v1\t1", std::nullopt},
        {"console", std::string("v1\0", 3), std::nullopt},
        {"console", "v1\x7f", std::nullopt},
        {"console", "\x1b[2J", std::nullopt},
        // The name would be the running program's own, or this folder or its parent.
        {"console.v1", ".v1", std::nullopt},
        {".hidden", ".", std::nullopt},
        {".hidden", "..", std::nullopt},
        {"", "v1.1", std::nullopt},
    };
    for (const name_case& c : cases)
        EXPECT_EQ(update_file_name(c.executable, c.version), c.name) << c.executable << " " << c.version;
}

// The file goes in the executable's directory; a bare name gets "./", and a dot in a directory
// name is not taken as the cut point.
TEST(update_rules, the_new_file_lies_beside_the_executable) {
    EXPECT_EQ(update_file_path("/opt/staff/console", "v1.1"), "/opt/staff/consolev1.1");
    EXPECT_EQ(update_file_path("/console", "v1.1"), "/consolev1.1");
    EXPECT_EQ(update_file_path("console", "v1.1"), "./consolev1.1");
    EXPECT_EQ(update_file_path("/opt/staff.d/console", "v1.1"), "/opt/staff.d/consolev1.1");
    EXPECT_EQ(update_file_path("/opt/staff/console", "../v1.1"), std::nullopt);
}

}  // namespace
