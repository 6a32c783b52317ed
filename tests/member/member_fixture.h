#pragma once
// What the member client's tests share: a fresh database per suite with one account and
// its staff table, a run directory of the test's own (data.ini), a fake profile
// service, the message boxes and the program's end caught, and helpers that drive and
// read the profile window.

#include "profile_entry_window.h"

#include "db/connection.h"
#include "db/program_database.h"
#include "fake_profile_service.h"
#include "test_database.h"
#include "window_driving.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// Lets the GUI thread run until `condition` holds, at most `timeout`; whether it holds.
// (A failed QTRY_* macro would only leave the test early, unreported, under GoogleTest.)
bool eventually(const std::function<bool()>& condition, int timeout_ms = 10000);

class member_fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    const test_database& db() const { return *database; }

    // An account with a hashed password and its own staff table, created unless the
    // table name is empty; its id. Texts GBK (the status as well).
    std::int64_t add_account(const std::string& user, const std::string& password, const std::string& yy,
                             const std::string& table, const std::string& status = {});
    void create_staff_table(const std::string& table);

    // The session that a sign-in hands over for that account (signed in by user name): its
    // own staff table read.
    session session_of(std::int64_t account_id) const;
    // A profile window for the account, with the program's end caught, waited for until its
    // combo boxes are filled.
    std::unique_ptr<profile_entry_window> open_profile_window(std::int64_t account_id, profile_window_setup setup = {});
    profile_window_setup caught_setup(profile_window_setup setup = {});

    std::string box_text(QWidget& window, const char* box) const;
    // Clicks "添加用户" and waits for the message it shows (GBK).
    std::string add_and_wait(profile_entry_window& window);

    // The 13 columns of every row of the table, UTF-8, in table order.
    std::vector<std::vector<std::string>> staff_table_rows(const std::string& table) const;
    // Connections open on the server in this suite's database.
    int open_connections() const;

    inline static std::unique_ptr<test_database> database;
    std::unique_ptr<fake_profile_service> service;
    QTemporaryDir run_directory_;
    std::vector<std::string> messages_;  // GBK texts of the boxes shown, in order
    std::vector<int> program_ends_;      // the codes the program was ended with
    // The program's connection, owned as a program's main owns it.
    program_database program;
    db_connection* connection = nullptr;
};
