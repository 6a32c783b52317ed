// Remembering the sign-in: the name and the tick in data.ini, the password only in the
// desktop's secret store, never in data.ini.

#include "signin_fixture.h"

#include "platform/qt_text.h"
#include "platform/secret_store.h"
#include "private_secret_service.h"
#include "signin/remembered_sign_in.h"
#include "signin/signed_in_account.h"
#include "text/encoding.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

struct remember_step {
    const char* title;
    bool tick;                   // "选择框1" at the sign-in
    secret_status secret_after;  // what the secret store holds afterwards
};

class remember_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        add_account({"alice", password_, "10001", ""});
    }

    QLineEdit* box(login_window& window, const char* name) {
        return window.findChild<QLineEdit*>(QString::fromUtf8(name));
    }
    QCheckBox* remember_box(login_window& window) { return window.findChild<QCheckBox*>(QString::fromUtf8("选择框1")); }

    // The boxes of a freshly started window: name, password, ticked.
    void expect_start(const std::string& name, const std::string& password, bool ticked) {
        auto window = open_window();
        ASSERT_TRUE(window->init_login_window());
        // The window takes input once the secret store has answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 30000));
        EXPECT_EQ(from_qstring(box(*window, "编辑框1")->text()), name);
        EXPECT_EQ(from_qstring(box(*window, "编辑框2")->text()), password);
        EXPECT_EQ(remember_box(*window)->isChecked(), ticked);
    }

    // A password that an older version left in data.ini, then sign-ins with the box ticked
    // and unticked. With a secret store the password moves there; without one only the
    // name is remembered. data.ini never holds the password afterwards.
    void run_steps(bool store, const std::vector<remember_step>& steps) {
        write_data_ini("alice", password_, "√"_gbk);
        expect_start("alice", store ? password_ : "", true);
        EXPECT_EQ(setting("pass"), "");

        for (const remember_step& step : steps) {
            SCOPED_TRACE(step.title);
            auto window = open_window();
            ASSERT_TRUE(window->init_login_window());
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 30000));
            type_into(*window, "编辑框1", "alice");
            type_into(*window, "编辑框2", password_);
            if (remember_box(*window)->isChecked() != step.tick)
                QTest::mouseClick(remember_box(*window), Qt::LeftButton);
            ASSERT_EQ(remember_box(*window)->isChecked(), step.tick);
            click_and_wait(*window, "登录");
            ASSERT_TRUE(is_signed_in()) << utf8_to_gbk(last_message(messages_));
            clear_signed_in_account();

            EXPECT_EQ(setting("user"), step.tick ? "alice" : "");
            EXPECT_EQ(setting("pass"), "");
            EXPECT_EQ(setting("zhuantai"), step.tick ? "√"_gbk : "×"_gbk);
            secret_lookup secret = read_secret_now(remembered_password_key());
            EXPECT_EQ(secret.status, step.secret_after);
            EXPECT_EQ(secret.value, step.secret_after == secret_status::found ? password_ : "");
            expect_start(step.tick ? "alice" : "", step.tick && store ? password_ : "", step.tick);
        }
    }

    const std::string password_ = "密码secret"_gbk;
};

TEST_F(remember_test, the_password_goes_to_the_secret_store) {
    std::string why_not;
    if (!start_private_secret_service(why_not))
        GTEST_SKIP() << why_not;
    ASSERT_TRUE(store_secret_now("probe", "x")) << "the private secret store does not answer";
    run_steps(true, {
                        {"ticked", true, secret_status::found},
                        {"ticked_again", true, secret_status::found},
                        {"unticked", false, secret_status::not_found},
                    });
}

// Runs in a child process of its own: a process that has once reached a secret store keeps
// its bus connection.
TEST_F(remember_test, only_the_name_is_remembered_without_a_secret_store) {
    if (qEnvironmentVariableIsEmpty("STAFF_TEST_WITHOUT_SECRET_STORE")) {
        // The child starts, as every run of this binary does, with a bus where nothing
        // answers.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STAFF_TEST_WITHOUT_SECRET_STORE", "1");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(
            QCoreApplication::applicationFilePath(),
            {QString::fromStdString(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name())});
        ASSERT_TRUE(child.waitForFinished(300000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    ASSERT_FALSE(store_secret_now("probe", "x")) << "a secret store answers";
    run_steps(false, {
                         {"ticked", true, secret_status::unavailable},
                         {"unticked", false, secret_status::unavailable},
                     });
}

}  // namespace
