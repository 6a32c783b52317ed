#pragma once
// The administrators' workspace: the three lists on one tab control switched by three
// links, the refresh button and menu, its own minimise and close buttons and a status bar
// with the server's version and a clock. Handlers stay thin; the work is in refresh.h,
// message_poller.h, account_table.h and shutdown.h.

#include "platform/workers.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QTabWidget;
class QTreeWidget;
class link_label;
struct db_connection;

struct main_window_setup {
    db_connection* connection = nullptr;  // the program's connection
    std::int64_t account_id = 0;          // userer.id of the signed-in account
    std::string remote_version;           // GBK, shown in the status bar
    std::chrono::milliseconds poll_interval{15000};
    // Ends the program once the window has shut the console down (tests record it).
    std::function<void(int)> end_program;
};

class main_window : public QMainWindow {
    Q_OBJECT
public:
    explicit main_window(main_window_setup setup);
    ~main_window() override;

    void update_status_clock();
    void show_staff_tab();
    void show_attendance_tab();
    void show_resigned_tab();
    void refresh_now();  // the "刷新" button
    void manual_refresh();
    void start_auto_refresh();
    void confirm_exit();
    void minimise_main_window();

    QString status_text(int part) const;
    const std::string& auto_refresh_mode() const { return auto_refresh_mode_; }
    int refresh_interval() const { return refresh_interval_; }
    const QTimer& auto_refresh_timer() const { return auto_refresh_timer_; }
    const QTimer& clock_timer() const { return clock_timer_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_status_bar();
    void build_menu();
    void select_tab(int page, link_label* chosen);
    void close_main_window();

    main_window_setup setup_;
    QTabWidget* tabs_ = nullptr;
    link_label* links_[3] = {};
    QLabel* slider_ = nullptr;
    QLabel* status_parts_[4] = {};
    QTimer clock_timer_;
    QTimer auto_refresh_timer_;
    std::string auto_refresh_mode_;
    int refresh_interval_ = 0;
    worker_ptr poller_;
    bool closed_ = false;
};
