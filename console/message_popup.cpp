#include "message_popup.h"

#include "platform/background.h"
#include "platform/qt_text.h"
#include "text/encoding.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

QPointer<message_popup> open_popup;

// Messages come from members: their texts are shown as they are, never as markup.
QLabel* add_label(QWidget* parent, const char* name, const QRect& place, const std::string& text) {
    auto* label = new QLabel(to_qstring(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

}  // namespace

message_popup::message_popup() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("message_popup");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(380, 211);

    QLabel* title = add_label(this, "标签1", {0, 0, 384, 32}, " 系统消息"_gbk);
    title->setAutoFillBackground(true);
    title->setStyleSheet("background-color: rgb(0,107,196); color: white;");

    auto* close_button = new QPushButton(to_qstring("×"_gbk), this);
    close_button->setObjectName(QString::fromUtf8("超级按钮1"));
    close_button->setGeometry(344, 0, 40, 32);
    close_button->setFlat(true);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);  // close_message_popup

    add_label(this, "透明标签1", {16, 40, 88, 40}, "YY号："_gbk);
    add_label(this, "透明标签2", {16, 80, 88, 40}, "消息时间："_gbk);
    add_label(this, "透明标签3", {16, 128, 88, 40}, "消息内容："_gbk);
    yy_label_ = add_label(this, "透明标签4", {90, 46, 248, 32}, {});
    time_label_ = add_label(this, "透明标签5", {96, 86, 248, 32}, {});
    text_label_ = add_label(this, "透明标签6", {88, 142, 256, 66}, {});
    text_label_->setWordWrap(true);
    text_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void message_popup::set_message(const shown_message& message) {
    yy_label_->setText(to_qstring(message.yy));
    time_label_->setText(to_qstring(message.time));
    text_label_->setText(to_qstring(message.text));
}

void message_popup::place_message_popup() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out the task bar, wherever the desktop puts it.
    const QRect area = screen->availableGeometry();
    move(area.x() + area.width() - width(), area.y() + area.height() - height());
}

void show_message_popup(const shown_message& message) {
    if (!open_popup) {
        open_popup = new message_popup;
        open_popup->place_message_popup();
    }
    open_popup->set_message(message);
    open_popup->show();
    open_popup->raise();
}

message_popup* current_message_popup() {
    return open_popup.data();
}

bool present_in_popup(const shown_message& message) {
    // The exit has begun: the message stays unread for the next run.
    if (stop_requested())
        return false;
    // The poller does not wait for the GUI thread: the pop-up shows the message as soon as
    // that thread gets to it.
    post_to_gui(QPointer<QCoreApplication>(QCoreApplication::instance()), [message] { show_message_popup(message); });
    return true;
}
