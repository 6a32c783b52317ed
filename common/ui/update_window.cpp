/*
 * Builds the blinking update window and the start-up version check that opens it.
 * check_version_at_start asks a yes/no question; on Yes it puts a window into the shared state and
 * queues start_self_update, which hides the sign-in window, starts the blink and runs the download
 * in a worker. The worker posts its outcome back through a guarded pointer to finish, which drops
 * the worker and ends the program.
 */
#include "ui/update_window.h"

#include "db/program_database.h"
#include "platform/background.h"
#include "platform/program_exit.h"
#include "platform/qt_text.h"
#include "text/encoding.h"
#include "ui/login_window.h"
#include "ui/message_box.h"
#include "update/version_check.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

update_window_layout console_update_window_layout() {
    return {QSize(411, 47), QRect(0, 0, 408, 48)};
}

update_window_layout member_update_window_layout() {
    return {QSize(432, 65), QRect(8, 8, 408, 48)};
}

update_window::update_window(version_record version, update_window_setup setup, std::function<void()> close_sign_in,
                             QWidget* parent)
    : QWidget(parent), version_(std::move(version)), setup_(std::move(setup)),
      close_sign_in_(std::move(close_sign_in)) {
    setObjectName("update_window");
    setWindowTitle(QString());
    setFixedSize(setup_.layout.window_size);
    move(50, 50);

    // No background of its own: the window shows through around the letters.
    label_ = new QLabel(to_qstring("自动更新中，请稍后！！！"_gbk), this);
    label_->setObjectName(QString::fromUtf8("透明标签1"));
    label_->setGeometry(setup_.layout.label_geometry);
    label_->setAutoFillBackground(false);
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText, black);
    label_->setPalette(colours);
    // The window filters the label's mouse events, so pressing on the label drags the whole
    // window.
    label_->installEventFilter(this);

    // Set up here but started only by start_self_update; until then the label stays black.
    blink_timer_.setInterval(setup_.blink_interval);
    connect(&blink_timer_, &QTimer::timeout, this, &update_window::blink_update_label);
}

update_window::~update_window() {
    // The update is abandoned: the download is asked to stop (it then keeps the old
    // program), and its outcome finds no window. The program's end waits for it.
    if (download_)
        stop_worker(download_, std::chrono::milliseconds(0));
}

void update_window::start_self_update() {
    // started_ is never reset, so repeated calls do nothing and a window runs at most one update.
    if (started_)
        return;
    started_ = true;
    if (close_sign_in_)
        close_sign_in_();
    blink_update_label();
    blink_timer_.start();

    self_update_plan plan;
    plan.download_url = version_.download_url;
    plan.remote_version = version_.remote_version;
    plan.executable_path =
        setup_.executable_path.empty() ? QCoreApplication::applicationFilePath().toStdString() : setup_.executable_path;
    // The worker holds a QPointer and its own plan, never this, since the window can be destroyed
    // while the download still runs.
    download_ = start_worker([window = QPointer<update_window>(this), plan] {
        update_outcome outcome = download_update(plan, [](const std::string& text, const std::string& title) {
            // Once a stop was requested, as the destructor does, the download's messages are
            // dropped instead of popping up a box.
            if (!stop_requested())
                show_message(text, title);
        });
        post_to_gui(window, [window, outcome] { window->finish(outcome); });
    });
}

void update_window::finish(update_outcome outcome) {
    download_.reset();
    // Only update_outcome::updated gives exit code 0; every other outcome gives 1.
    end_program_with(outcome == update_outcome::updated ? 0 : 1);
}

void update_window::end_program_with(int code) {
    if (setup_.end_program)
        setup_.end_program(code);
    else
        end_program(code);
}

void update_window::blink_update_label() {
    QPalette colours = label_->palette();
    // Any colour other than black, not only green, turns black, so the label always falls back
    // into the two-colour cycle.
    colours.setColor(QPalette::WindowText, label_colour() == black ? green : black);
    label_->setPalette(colours);
}

QColor update_window::label_colour() const {
    return label_->palette().color(QPalette::WindowText);
}

bool update_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // Only now is it known to be a mouse event.
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        // As if the title bar had been grabbed; where the platform cannot move the window
        // itself, it follows the mouse until the button is let go.
        if (!windowHandle() || !windowHandle()->startSystemMove())
            drag_offset_ = mouse->globalPosition().toPoint() - pos();
        // The press is consumed even when the system move took over, so the label itself never
        // handles it.
        return true;
    case QEvent::MouseMove:
        if (!drag_offset_ || !(mouse->buttons() & Qt::LeftButton))
            break;
        move(mouse->globalPosition().toPoint() - *drag_offset_);
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            drag_offset_.reset();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool check_version_at_start(version_check_state& state, db_connection* connection,
                            std::function<void()> close_sign_in) {
    // Called on the GUI thread, show_message shows the question as a modal box; only a Yes counts
    // as taking the update.
    version_check_outcome outcome = check_version(connection, state.version, [] {
        return show_message("版本更新了是否在线更新！"_gbk, "系统消息！"_gbk, message_buttons::yes_no) ==
               message_answer::yes;
    });
    switch (outcome) {
    case version_check_outcome::current:
        return true;
    case version_check_outcome::leave:
        // A configured end_program replaces the real exit, so the check can return false without
        // the program ending.
        if (state.setup.end_program)
            state.setup.end_program(0);
        else
            end_program(0);
        return false;
    case version_check_outcome::take_update:
        break;
    }
    // The state owns the window, keeping it alive after this returns; it gets the setup's layout,
    // path and end_program.
    state.window = std::make_unique<update_window>(state.version, state.setup, std::move(close_sign_in));
    state.window->show();
    // The update starts once the program is back in its event loop, never inside the
    // sign-in window's own start-up.
    QTimer::singleShot(0, state.window.get(), &update_window::start_self_update);
    return false;
}

std::function<bool(login_window&)> version_check_hook(version_check_state& state) {
    return [&state](login_window& login) {
        QPointer<login_window> sign_in(&login);
        return check_version_at_start(state, login.database().connection(), [sign_in] {
            if (sign_in)
                sign_in->hide();
        });
    };
}
