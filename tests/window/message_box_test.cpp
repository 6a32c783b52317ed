// Message boxes: modal on the GUI thread, blocking only the worker that asked for one.
#include "platform/workers.h"
#include "test_patience.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Returns the first visible QMessageBox among the top-level widgets, or null; a box that was
// closed but not deleted is skipped.
QMessageBox* visible_message_box() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

class Platform : public ::testing::Test {
protected:
    // The hook is cleared first, because its lambdas capture a finished test's locals by
    // reference; the workers are stopped next, and then any boxes still showing are closed one at
    // a time until none is left.
    void TearDown() override {
        set_message_box_hook({});
        EXPECT_TRUE(stop_all_workers());
        while (QMessageBox* box = visible_message_box())
            box->close();
    }
};

// With a hook installed, no box is shown: the hook receives every request on the GUI thread and
// its return value becomes the answer.
TEST_F(Platform, HookAnswersOnTheGuiThreadWithTheDefaultTitle) {
    std::vector<message_request> seen;
    set_message_box_hook([&](const message_request& request) {
        EXPECT_TRUE(is_gui_thread());
        seen.push_back(request);
        return request.buttons == message_buttons::yes_no ? message_answer::yes : message_answer::ok;
    });
    // No title given, so the request carries the default "信息：".
    EXPECT_EQ(show_message("添加成功"_gbk), message_answer::ok);
    EXPECT_EQ(show_message("是否在线更新！"_gbk, "系统消息！"_gbk, message_buttons::yes_no), message_answer::yes);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "信息："_gbk);
    EXPECT_EQ(seen[0].text, "添加成功"_gbk);
    EXPECT_EQ(seen[0].buttons, message_buttons::ok);
    EXPECT_EQ(seen[1].title, "系统消息！"_gbk);
    EXPECT_EQ(seen[1].buttons, message_buttons::yes_no);
}

// A request from a worker is still passed to the hook on the GUI thread, and the hook's answer
// goes back to the worker.
TEST_F(Platform, HookForAWorkerRunsOnTheGuiThread) {
    std::atomic<bool> hook_on_gui{false};
    set_message_box_hook([&](const message_request& request) {
        hook_on_gui = is_gui_thread() && request.title == "信息："_gbk;
        return message_answer::no;
    });
    // -1 marks "not answered yet"; the variable is atomic because the worker writes it.
    std::atomic<int> answer{-1};
    start_worker([&] { answer = static_cast<int>(show_message("确定删除？"_gbk, {}, message_buttons::yes_no)); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, patience_ms));
    EXPECT_EQ(answer, static_cast<int>(message_answer::no));
    EXPECT_TRUE(hook_on_gui);
}

// With no hook, a real modal box appears; singleShot(0) runs inside the box's modal loop, reads
// the box and clicks Yes.
TEST_F(Platform, GuiThreadBoxIsModalAndAnswersYes) {
    QString title, text, yes_text, no_text;
    // Starts at Critical so that the NoIcon check proves the icon was actually read from the box.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        yes_text = box->button(QMessageBox::Yes)->text();
        no_text = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::Yes)->click();
    });
    // An empty title also gives the default "信息：".
    EXPECT_EQ(show_message("版本更新了是否在线更新！"_gbk, "", message_buttons::yes_no), message_answer::yes);
    EXPECT_EQ(title, QString::fromUtf8("信息："));
    EXPECT_EQ(text, QString::fromUtf8("版本更新了是否在线更新！"));
    EXPECT_EQ(yes_text, QString::fromUtf8("是(&Y)"));
    EXPECT_EQ(no_text, QString::fromUtf8("否(&N)"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(Platform, ABoxShowsTheIconItIsGiven) {
    // Starts at NoIcon so that the Information check proves the icon was actually read from the
    // box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(show_message("您确定要退出吗？"_gbk, "软件关闭提示"_gbk, message_buttons::yes_no, nullptr,
                           message_icon::information),
              message_answer::no);
    EXPECT_EQ(icon, QMessageBox::Information);
}

// A box asked for by a worker is shown without a modal loop; only the worker waits for the answer.
TEST_F(Platform, WorkerBoxBlocksOnlyTheWorkerUntilAnswered) {
    std::atomic<int> answer{-1};
    start_worker([&] { answer = static_cast<int>(show_message("打卡成功"_gbk, "考勤"_gbk, message_buttons::yes_no)); });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = visible_message_box()) != nullptr; }, patience_ms));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("考勤"));
    EXPECT_EQ(box->text(), QString::fromUtf8("打卡成功"));
    // The GUI thread is not held by the box: no modal loop, and its events keep running.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    bool timer_ran = false;
    QTimer::singleShot(0, [&] { timer_ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer_ran; }, patience_ms));
    EXPECT_EQ(answer, -1);  // the worker still waits

    box->button(QMessageBox::No)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, patience_ms));
    EXPECT_EQ(answer, static_cast<int>(message_answer::no));
    EXPECT_TRUE(wait_all_workers());
}

// Stopping the workers closes a box that a worker is waiting on, and the worker receives ok.
TEST_F(Platform, StoppingAWorkerThatWaitsForItsBoxClosesTheBox) {
    std::atomic<int> answer{-1};
    start_worker([&] { answer = static_cast<int>(show_message("请假成功"_gbk)); });
    ASSERT_TRUE(QTest::qWaitFor([] { return visible_message_box() != nullptr; }, patience_ms));

    // The GUI thread blocks here without handling events; the worker must not need it.
    EXPECT_TRUE(stop_all_workers());
    EXPECT_EQ(answer, static_cast<int>(message_answer::ok));
    // No worker is left running after the stop.
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([] { return visible_message_box() == nullptr; }, patience_ms));
}

}  // namespace
