#pragma once
// The administrators' workspace: the three lists on one tab control switched by three
// links, the refresh button and menu, its own minimise and close buttons and a status bar
// with the server's version and a clock. Handlers stay thin; the work is in
// message_poller.h, account_table.h, shutdown.h, the lists' folders (staff/, resigned/,
// attendance/, with what they share in lists/: the refresher, the command runner) and the
// nickname updater (nicknames/).
//
// Its handlers return at once: work runs off the GUI thread and comes back to the window
// (background.h), which meanwhile goes on painting; where it must not take input it is busy
// (disabled, a wait cursor). That holds for the exit too: closing the window shuts the
// console down off the GUI thread, with the window busy and still shown, and only then
// ends the program.

#include "lists/refresh.h"
#include "nicknames/nickname_updater.h"
#include "platform/workers.h"
#include "signin/session.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTabWidget;
class add_attendance_panel;
class excel_menu;
class attendance_list;
class attendance_page;
class link_label;
class modify_attendance_panel;
class report_list;
class resigned_page;
class staff_lists;
class staff_page;
class staff_panel;

struct main_window_setup {
    std::string remote_version;  // GBK, shown in the status bar
    std::chrono::milliseconds poll_interval{15000};
    // Ends the program once the window has shut the console down (every worker stopped,
    // the account marked "离线"); the program's main then closes the connection. Empty:
    // end_program(code). Tests record it.
    std::function<void(int)> end_program;
    // The nickname updater that the first load of the staff lists starts; none: it is
    // not started.
    std::optional<nickname_updater_setup> nickname_updates = nickname_updater_setup{};
};

class main_window : public QMainWindow {
    Q_OBJECT
public:
    // `signed_in` is complete (its own staff table read at the sign-in).
    main_window(session signed_in, main_window_setup setup);
    // A window destroyed without having been closed shuts the console down here, on the
    // GUI thread (no worker needs that thread any more to end).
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
    const session& current_session() const { return session_; }
    // Each list gives its loader here when the window is built.
    list_refresher& refresher() { return refresher_; }
    // The lists' column titles (GBK), in column order; the exports write them first.
    const std::vector<std::string>& staff_titles() const { return staff_titles_; }
    const std::vector<std::string>& attendance_titles() const { return attendance_titles_; }
    const std::vector<std::string>& resigned_titles() const { return resigned_titles_; }
    // The staff and resigned lists (their rows, the hidden numbers, the first load).
    staff_lists& staff() { return *staff_lists_; }
    // The attendance list (its rows, the hidden numbers).
    attendance_list& attendance() { return *attendance_list_; }
    // True once the first load of the staff lists has started the nickname updater.
    bool nickname_updater_started() const { return nickname_updater_ != nullptr; }
    // True while a refresh has not shown its last list yet.
    bool refreshing() const { return refreshes_ > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void build_status_bar();
    void build_menu();
    void build_staff_lists(QWidget* staff_page_widget, QWidget* resigned_page, QWidget* client);
    void build_attendance_list(QWidget* page, QWidget* client);
    void select_tab(int page, link_label* chosen);
    void close_main_window();
    // From the exit on, the window starts no work of its own: its timers stop, and so do the
    // nickname updater's next pass and every refresh's next step.
    void stop_starting_work();

    void start_refresh();
    void start_nickname_updater_once();

    session session_;
    main_window_setup setup_;
    list_refresher refresher_;
    std::vector<std::string> staff_titles_;
    std::vector<std::string> attendance_titles_;
    std::vector<std::string> resigned_titles_;
    QTabWidget* tabs_ = nullptr;
    link_label* links_[3] = {};
    QLabel* slider_ = nullptr;
    QLabel* status_parts_[4] = {};
    report_list* lists_[3] = {};  // staff, attendance, resigned
    staff_lists* staff_lists_ = nullptr;
    excel_menu* workbooks_ = nullptr;
    staff_panel* staff_panel_ = nullptr;
    staff_page* staff_page_ = nullptr;
    resigned_page* resigned_page_ = nullptr;
    attendance_list* attendance_list_ = nullptr;
    add_attendance_panel* add_attendance_panel_ = nullptr;
    modify_attendance_panel* modify_attendance_panel_ = nullptr;
    attendance_page* attendance_page_ = nullptr;
    QTimer clock_timer_;
    QTimer auto_refresh_timer_;
    std::string auto_refresh_mode_;
    int refresh_interval_ = 0;
    // The refreshes' context: gone at the exit, and with it the next step of every refresh.
    std::unique_ptr<QObject> refresh_context_ = std::make_unique<QObject>();
    int refreshes_ = 0;
    worker_ptr poller_;
    nickname_updater* nickname_updater_ = nullptr;
    bool closed_ = false;     // the exit has begun
    bool shut_down_ = false;  // the exit's shutdown is over
};
