// Sign-in and registration when the line to the server fails half-way, and two
// registrations of one user name at once: a sign-in is complete or refused with a message,
// an account never exists without its staff table, and what was stored is what is said.

#include "signin_fixture.h"

#include "db/connection_settings.h"
#include "db/sql_quote.h"
#include "records/staff_tables.h"
#include "signin/registration.h"
#include "tcp_fault_proxy.h"
#include "text/encoding.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class signin_fault_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        alice_ = add_account({"alice", "secret1", "10001", "", false, "abcdefghij"});
        write_data_ini("before", "", "√"_gbk);
    }
    void TearDown() override {
        if (proxy_)
            proxy_->set_stalled(false);
        program.close_once_workers_end();
        proxy_.reset();
        signin_fixture::TearDown();
    }

    // The program's connection, opened afresh through a proxy of its own that fails as told.
    tcp_fault_proxy& through_new_proxy(unsigned io_timeout_seconds = 2) {
        if (proxy_)
            proxy_->set_stalled(false);
        program.close();
        proxy_ = std::make_unique<tcp_fault_proxy>(database->settings().port);
        connection_settings settings = database->settings();
        settings.port = proxy_->port();
        settings.io_timeout_seconds = io_timeout_seconds;
        set_active_connection_settings(settings);
        EXPECT_TRUE(program.open());
        return *proxy_;
    }

    // Signs alice in through a new sign-in window; the window, to look at afterwards.
    std::unique_ptr<login_window> sign_alice_in() {
        login_window_setup setup = console_login_window_setup();
        setup.after_sign_in = [this](login_window&, const session&) { ++next_windows_; };
        auto window = open_window(setup);
        type_into(*window, "编辑框1", "alice");
        type_into(*window, "编辑框2", "secret1");
        messages_.clear();
        click_and_wait(*window, "登录");
        return window;
    }

    // A sign-in that was not completed: said so, nothing handed over, the window still there
    // to try again, and data.ini as it was.
    void expect_sign_in_refused(const login_window& window, const std::string& message) {
        EXPECT_EQ(messages_, std::vector<std::string>{message});
        EXPECT_FALSE(is_signed_in());
        EXPECT_EQ(next_windows_, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(program_ends_, 0);
        EXPECT_EQ(setting("user"), "before");
    }

    void expect_alice_signed_in_with_her_table() {
        EXPECT_TRUE(messages_.empty()) << last_message(messages_);
        ASSERT_TRUE(is_signed_in());
        EXPECT_EQ(signed_in_account_id(), alice_);
        EXPECT_EQ(signed_in_->own_staff_table, "abcdefghij");
        EXPECT_EQ(next_windows_, 1);
    }

    // The staff tables that the accounts of userer name, each once.
    std::vector<std::string> owned_tables() const {
        return database->column("SELECT banquan FROM userer WHERE banquan <> 'abcdefghij' ORDER BY banquan");
    }

    std::unique_ptr<tcp_fault_proxy> proxy_;
    std::int64_t alice_ = 0;
    int next_windows_ = 0;
};

struct sign_in_fault_case {
    const char* title;
    std::function<void(tcp_fault_proxy&)> fault;
    bool signs_in;
};

// A sign-in is complete once the account is marked "在线" and its staff table is known
// (read with the account): a server lost before the mark was confirmed refuses the sign-in
// with a message, the window stays, and nothing is handed to the program's next window.
TEST_F(signin_fault_test, a_sign_in_is_complete_or_refused_with_a_message) {
    const std::string look_up = "select *from userer where user=";
    const std::string online_mark = "UPDATE userer SET zhuangtai";
    const std::vector<sign_in_fault_case> cases = {
        {"server_gone_after_the_account_look_up", [&](tcp_fault_proxy& p) { p.go_down_after_statement(look_up); },
         false},
        {"answer_to_the_online_mark_lost", [&](tcp_fault_proxy& p) { p.lose_answer_to_statement(online_mark); }, false},
        // Everything the sign-in needs has come: the server going away afterwards takes
        // nothing from it.
        {"server_gone_after_the_online_mark", [&](tcp_fault_proxy& p) { p.go_down_after_statement(online_mark); },
         true},
    };
    for (const sign_in_fault_case& c : cases) {
        SCOPED_TRACE(c.title);
        clear_signed_in_account();
        next_windows_ = 0;
        c.fault(through_new_proxy());
        auto window = sign_alice_in();
        if (c.signs_in)
            expect_alice_signed_in_with_her_table();
        else
            expect_sign_in_refused(*window, "数据库连接失败！"_gbk);
    }
}

// The server stops answering right after the look-up and comes back: the sign-in that was
// cut off says so, and the same window then signs in with the account's table.
TEST_F(signin_fault_test, the_window_signs_in_once_the_server_answers_again) {
    tcp_fault_proxy& proxy = through_new_proxy(1);
    proxy.stall_after_statement("select *from userer where user=");
    auto window = sign_alice_in();
    expect_sign_in_refused(*window, "数据库连接失败！"_gbk);

    proxy.set_stalled(false);
    messages_.clear();
    click_and_wait(*window, "登录");
    expect_alice_signed_in_with_her_table();
    EXPECT_EQ(ids_with_status("在线"), std::vector<std::int64_t>{alice_});
}

struct registration_fault_case {
    const char* title;
    std::function<void(tcp_fault_proxy&)> fault;
    registration_outcome outcome;
    std::size_t tables_left_alone;  // empty staff tables that no account owns
    // A second registration of the name once the line is back (the server is still there).
    registration_outcome retry;
};

// Registration makes the staff table first and the account last. Cut anywhere, it leaves
// no account without its table; when the answer to the account's row is lost, a new
// session looks whether it was stored, and the message says what was found. A table that
// no account came to own is dropped once the server can be reached again, else left
// behind, empty and nobody's, for the next registration to take.
TEST_F(signin_fault_test, a_registration_cut_half_way_leaves_no_account_without_its_table) {
    const std::vector<registration_fault_case> cases = {
        {"cut_before_the_table_is_made",
         [](tcp_fault_proxy& p) { p.cut_after_statement("select id from userer where banquan="); },
         registration_outcome::failed, 0, registration_outcome::registered},
        {"cut_after_the_table_is_made", [](tcp_fault_proxy& p) { p.cut_after_statement("CREATE TABLE"); },
         registration_outcome::failed, 0, registration_outcome::registered},
        {"answer_to_the_account_row_lost", [](tcp_fault_proxy& p) { p.lose_answer_to_statement("INSERT INTO"); },
         registration_outcome::registered, 0, registration_outcome::already_exists},
        {"server_gone_after_the_table_is_made", [](tcp_fault_proxy& p) { p.go_down_after_statement("CREATE TABLE"); },
         registration_outcome::failed, 1, registration_outcome::registered},
    };
    const registration_form form{"新用户"_gbk, "口令"_gbk, "口令"_gbk, "昵称"_gbk, "777", "1"};
    for (const registration_fault_case& c : cases) {
        SCOPED_TRACE(c.title);
        database->execute("DELETE FROM userer WHERE id <> " + std::to_string(alice_));
        for (const std::string& table : staff_tables())
            database->execute("DROP TABLE " + sql_identifier(utf8_to_gbk(table)));

        c.fault(through_new_proxy());
        EXPECT_EQ(register_new_account(program.connection(), form), c.outcome);
        const std::size_t accounts = c.outcome == registration_outcome::registered ? 1 : 0;
        EXPECT_EQ(owned_tables().size(), accounts);
        EXPECT_EQ(staff_tables().size(), accounts + c.tables_left_alone);
        for (const std::string& owned : owned_tables())
            EXPECT_EQ(database->scalar("SHOW TABLES LIKE " + sql_value(database->connection(), utf8_to_gbk(owned))),
                      owned);

        // Once the line is back, the name can be registered (or is taken), and the account
        // signs in with its table.
        through_new_proxy();
        EXPECT_EQ(register_new_account(program.connection(), form), c.retry);
        ASSERT_EQ(owned_tables().size(), 1u);
        // A table left behind went to the account: there is no other.
        EXPECT_EQ(staff_tables().size(), 1u);
        clear_signed_in_account();
        auto window = open_window();
        type_into(*window, "编辑框1", "777");
        type_into(*window, "编辑框2", "口令"_gbk);
        messages_.clear();
        click_and_wait(*window, "登录");
        EXPECT_TRUE(messages_.empty()) << last_message(messages_);
        ASSERT_TRUE(is_signed_in());
        EXPECT_EQ(gbk_to_utf8(signed_in_->own_staff_table), owned_tables().front());
    }
}

struct twin_registration_case {
    const char* title;
    std::string first;   // the user name of the registration that the server pauses
    std::string second;  // the user name of the one that comes meanwhile
};

// Two programs register one user name while the server pauses in the middle of the first:
// the second waits for the first and then finds the name taken, as if it had come after.
// Names that the server compares equal count as one name.
TEST_F(signin_fault_test, two_registrations_of_one_name_at_once_store_one_account) {
    const std::vector<twin_registration_case> cases = {
        {"same_name", "bob", "bob"},
        {"names_the_server_holds_equal", "Bob", "bob "},
    };
    const connection_settings& direct = database->settings();
    for (const twin_registration_case& c : cases) {
        SCOPED_TRACE(c.title);
        database->execute("DELETE FROM userer WHERE id <> " + std::to_string(alice_));
        tcp_fault_proxy& proxy = through_new_proxy(20);
        // The second program's own line, on which its tries for the lock are counted.
        tcp_fault_proxy second_line(direct.port);
        db_connection* other_program =
            db_open(direct.host, direct.user, direct.password, direct.database, second_line.port());
        ASSERT_NE(other_program, nullptr);
        second_line.count_statements("GET_LOCK");
        // The first pauses once it has found the name free, holding what it found.
        proxy.stall_after_statement("select id from userer where YY=");

        registration_outcome first = registration_outcome::failed, second = registration_outcome::failed;
        std::atomic<bool> second_done = false;
        std::thread first_program([&] {
            first = register_new_account(program.connection(), {c.first, "pw1", "pw1", "n", "1", "c"});
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return proxy.stalled(); }, 10000));
        std::thread second_program([&] {
            second = register_new_account(other_program, {c.second, "pw2", "pw2", "n", "2", "c"});
            second_done = true;
        });
        // Until the server answers the first again: the second either waits for it (asking
        // for the lock of the name again and again) or, were nothing to keep them apart,
        // gets through on its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return second_done || second_line.counted_statements() >= 2; }, 10000));
        proxy.set_stalled(false);
        first_program.join();
        second_program.join();
        db_close(other_program);

        EXPECT_EQ(first, registration_outcome::registered);
        EXPECT_EQ(second, registration_outcome::already_exists);
        EXPECT_EQ(owned_tables().size(), 1u);
    }
}

}  // namespace
