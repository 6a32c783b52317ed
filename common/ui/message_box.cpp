#include "ui/message_box.h"

#include "platform/qt_text.h"
#include "platform/workers.h"
#include "text/encoding.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

std::mutex hook_mutex;
message_box_hook installed_hook;

message_box_hook current_hook() {
    std::lock_guard lock(hook_mutex);
    return installed_hook;
}

// What a box that nobody answered counts as: the safe answer.
message_answer unanswered(message_buttons buttons) {
    return buttons == message_buttons::yes_no ? message_answer::no : message_answer::ok;
}

bool widgets_available() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QMessageBox* make_box(const message_request& request, QWidget* owner) {
    const auto icon = request.icon == message_icon::information ? QMessageBox::Information : QMessageBox::NoIcon;
    auto* box =
        new QMessageBox(icon, to_qstring(request.title), to_qstring(request.text), QMessageBox::NoButton, owner);
    if (request.buttons == message_buttons::yes_no) {
        box->addButton(QMessageBox::Yes)->setText(to_qstring("是(&Y)"_gbk));
        box->addButton(QMessageBox::No)->setText(to_qstring("否(&N)"_gbk));
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->addButton(QMessageBox::Ok)->setText(to_qstring("确定"_gbk));
        box->setEscapeButton(QMessageBox::Ok);
    }
    return box;
}

message_answer answer_of(QMessageBox* box, message_buttons buttons) {
    if (buttons == message_buttons::ok)
        return message_answer::ok;
    return box->clickedButton() == box->button(QMessageBox::Yes) ? message_answer::yes : message_answer::no;
}

// On the GUI thread: a modal box (or the test hook) and its answer.
message_answer ask_here(const message_request& request, QWidget* owner) {
    if (message_box_hook hook = current_hook())
        return hook(request);
    if (!widgets_available())
        return unanswered(request.buttons);
    std::unique_ptr<QMessageBox> box(make_box(request, owner));
    box->exec();
    return answer_of(box.get(), request.buttons);
}

// Off the GUI thread: the box is shown on the GUI thread without blocking it (not modal,
// so the windows stay usable) and only this thread waits for the answer. A worker asked to
// stop stops waiting and its box is closed, or never shown when it was not up yet.
message_answer ask_from_other_thread(const message_request& request, QWidget* owner) {
    struct pending_answer {
        std::atomic<bool> answered{false};
        std::atomic<bool> abandoned{false};
        message_answer answer = message_answer::ok;
        QPointer<QMessageBox> box;  // touched on the GUI thread only
        waker wake;
    };
    auto pending = std::make_shared<pending_answer>();
    pending->wake = current_waker();

    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending, request, owner = QPointer<QWidget>(owner)] {
            if (pending->abandoned)
                return;  // the worker no longer waits: nobody would read the answer
            auto answer = [&pending](message_answer given) {
                pending->answer = given;
                pending->answered = true;
                pending->wake();
            };
            if (message_box_hook hook = current_hook()) {
                answer(hook(request));
                return;
            }
            if (!widgets_available()) {
                answer(unanswered(request.buttons));
                return;
            }
            QMessageBox* box = make_box(request, owner);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);  // a message box is application-modal otherwise
            QObject::connect(box, &QDialog::finished, box, [pending, box, buttons = request.buttons] {
                pending->answer = answer_of(box, buttons);
                pending->answered = true;
                pending->wake();
            });
            pending->box = box;
            box->show();
            box->raise();
            box->activateWindow();
        },
        Qt::QueuedConnection);

    if (wait_until_or_stop([&] { return pending->answered.load(); }))
        return pending->answer;

    // Posted after the showing above, so it finds the box up, or keeps it from coming up.
    pending->abandoned = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending] {
            if (pending->box)
                pending->box->close();
        },
        Qt::QueuedConnection);
    return unanswered(request.buttons);
}

}  // namespace

message_answer show_message(const std::string& text, const std::string& title, message_buttons buttons, QWidget* owner,
                            message_icon icon) {
    message_request request{text, title.empty() ? "信息："_gbk : title, buttons, icon};
    if (!QCoreApplication::instance() || is_gui_thread())
        return ask_here(request, owner);
    return ask_from_other_thread(request, owner);
}

void set_message_box_hook(message_box_hook hook) {
    std::lock_guard lock(hook_mutex);
    installed_hook = std::move(hook);
}
