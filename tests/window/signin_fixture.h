#pragma once
// What the sign-in tests share: a fresh database per suite, a run directory of the test's
// own with a fixed data.ini, the message boxes caught, and accounts put in place.

#include "db/connection.h"
#include "db/program_database.h"
#include "test_database.h"
#include "ui/login_window.h"
#include "window_driving.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One account row. Texts are GBK, as typed; the password is stored hashed unless `plain`.
struct account_spec {
    std::string user;
    std::string password;
    std::string yy;
    std::string status;
    bool plain = false;
    std::string banquan = "abcdefghij";
};

class signin_fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Inserts the account (through the suite's own connection); its id.
    std::int64_t add_account(const account_spec& account);
    // The data.ini the run directory starts with: user, pass, zhuantai (GBK).
    void write_data_ini(const std::string& user, const std::string& pass, const std::string& tick);
    std::string setting(const std::string& name) const;

    // userer column values (UTF-8) by id.
    std::map<std::int64_t, std::string> column_by_id(const std::string& column) const;
    std::vector<std::int64_t> ids_with_status(const std::string& utf8_status) const;
    // The staff tables the database holds, by name.
    std::vector<std::string> staff_tables() const;

    // What the last sign-in handed over, as the program's next window receives it.
    bool is_signed_in() const { return signed_in_.has_value(); }
    std::int64_t signed_in_account_id() const { return signed_in_ ? signed_in_->account.id : 0; }
    std::string login_column() const {
        return signed_in_ ? std::string(login_column_name(signed_in_->account.column)) : std::string();
    }
    std::string login_name() const { return signed_in_ ? signed_in_->account.name_utf8 : std::string(); }
    void clear_signed_in_account() { signed_in_.reset(); }

    // A sign-in window as the console makes it, with the program's end caught.
    std::unique_ptr<login_window> open_window(login_window_setup setup = console_login_window_setup());

    static std::unique_ptr<test_database> database;
    // The program's connection, owned as a program's main owns it.
    program_database program;
    QTemporaryDir run_directory_;
    std::vector<std::string> messages_;  // GBK texts of the boxes shown, in order
    int program_ends_ = 0;
    std::optional<session> signed_in_;
};

// "" when no box was shown.
inline std::string last_message(const std::vector<std::string>& messages) {
    return messages.empty() ? std::string() : messages.back();
}
