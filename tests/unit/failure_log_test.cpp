// Failures outside the database that an administrator must be able to read from the log:
// a settings file not written says which file and why.

#include "log_capture.h"
#include "settings/ini_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(failure_log, a_settings_file_not_written_says_which_and_why_but_not_the_value) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string missing_folder = folder.path().toStdString() + "/gone/data.ini";
    log_capture log;
    EXPECT_FALSE(write_profile_string(missing_folder, "user", "user", "Zq7-value"));
    const std::vector<std::string> warnings = log.texts("staff.settings");
    ASSERT_EQ(warnings.size(), 1u) << log.all();
    EXPECT_EQ(warnings.front(),
              "settings file " + missing_folder + " not written: creating its new content: No such file or directory");
    EXPECT_FALSE(holds(log.all(), "Zq7-value"));
}

}  // namespace
