#pragma once
// The update window of the console and the member client, and the version check that
// opens it at their start.
//
// The window is the only one left while the program fetches its new executable: a label
// "自动更新中，请稍后！！！" that blinks between black and green every second, by which the
// window is dragged. Once opened it starts the self-update: the sign-in window goes, the
// download runs in a worker (the window keeps blinking and repainting) and, when it is
// done, the program ends. The new executable is not started.
//
// The programs differ only in the window's size (update_window_layout).

#include "platform/workers.h"
#include "records/version.h"
#include "update/self_update.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class login_window;
struct db_connection;

struct update_window_layout {
    QSize window_size;
    QRect label_geometry;  // of "透明标签1"
};

// 411 x 47, the label over all of it at 0,0, 408 x 48.
update_window_layout console_update_window_layout();
// 432 x 65, the label at 8,8, 408 x 48.
update_window_layout member_update_window_layout();

struct update_window_setup {
    update_window_layout layout = console_update_window_layout();
    // The running executable that the update replaces. Empty: this program's own
    // (QCoreApplication::applicationFilePath()).
    std::string executable_path;
    std::chrono::milliseconds blink_interval{1000};
    // Ends the program once the update is over (0 updated, 1 not). Empty: end_program.
    std::function<void(int)> end_program;
};

class update_window : public QWidget {
    Q_OBJECT
public:
    // `close_sign_in` takes the sign-in window away when the update starts.
    update_window(version_record version, update_window_setup setup, std::function<void()> close_sign_in = {},
                  QWidget* parent = nullptr);
    ~update_window() override;  // asks a download that still runs to stop; the old program stays

    // Takes the sign-in window away, starts the blink and the download (once).
    void start_self_update();
    // One step of the blink: black turns green, any other colour black.
    void blink_update_label();

    QColor label_colour() const;
    const QTimer& blink_timer() const { return blink_timer_; }
    // True from start_self_update until the download's outcome is back on this thread.
    bool updating() const { return download_ != nullptr; }

    static inline const QColor black{0, 0, 0};
    static inline const QColor green{0, 255, 0};

protected:
    // Pressing the left button on the label drags the window (drag_window_by_label).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(update_outcome outcome);
    void end_program_with(int code);

    version_record version_;
    update_window_setup setup_;
    std::function<void()> close_sign_in_;
    QLabel* label_ = nullptr;
    QTimer blink_timer_;
    worker_ptr download_;
    bool started_ = false;
    std::optional<QPoint> drag_offset_;  // while the window is dragged by hand
};

// What a program's start keeps of its version check: the row read (the console shows its
// version in the status bar) and, after a Yes, the update window.
struct version_check_state {
    update_window_setup setup;
    version_record version;
    std::unique_ptr<update_window> window;
};

// The check on the program's connection, on the GUI thread at the program's start: the same
// version returns true. Otherwise it asks "版本更新了是否在线更新！": No ends the program, Yes
// opens the update window, which calls `close_sign_in` when it starts; both return false
// (the sign-in window is not shown).
bool check_version_at_start(version_check_state& state, db_connection* connection,
                            std::function<void()> close_sign_in = {});

// The same as the sign-in window's check_version hook, on the connection that the sign-in
// window has opened; the sign-in window is hidden when the update starts. `state` must
// outlive the sign-in window.
std::function<bool(login_window&)> version_check_hook(version_check_state& state);
