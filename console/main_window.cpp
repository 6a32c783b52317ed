/*
 * Builds the frameless workspace and wires it together: menu, client controls and status bar
 * first, then the window's size is taken from them, then the clock, the Excel menu and the message
 * poller. Each list's loader joins refresher_ as the list is built, and the staff lists' first
 * load starts the nickname updater once. Closing takes two steps: closeEvent refuses the first
 * close and runs the shutdown off the GUI thread, and when that ends it sets shut_down_ and closes
 * again, which closeEvent then accepts. closed_ makes sure the shutdown runs only once, whether it
 * starts from close_main_window or from the destructor.
 */
#include "main_window.h"

#include "attendance/add_attendance_panel.h"
#include "attendance/attendance_columns.h"
#include "attendance/attendance_list.h"
#include "attendance/attendance_page.h"
#include "attendance/modify_attendance_panel.h"
#include "excel/excel_menu.h"
#include "link_label.h"
#include "lists/refresh.h"
#include "message_poller.h"
#include "message_popup.h"
#include "resigned/resigned_page.h"
#include "shutdown.h"
#include "staff/staff_columns.h"
#include "staff/staff_lists.h"
#include "staff/staff_page.h"
#include "staff/staff_panel.h"
#include "ui/busy_work.h"
#include "ui/input_box.h"

#include "platform/program_exit.h"
#include "platform/qt_text.h"
#include "settings/settings_file.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "ui/message_box.h"
#include "ui/placed_control.h"
#include "ui/report_list.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <utility>
#include <vector>

namespace {

// The chosen link has the same blue as the side panel and the slider; the other links get a paler
// blue-grey.
const QColor chosen_link_colour(0, 107, 196);
const QColor other_link_colour(120, 130, 180);

QString name_of(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Every list is given a parent widget, so Qt deletes it along with its page or the client area.
report_list* make_list(QWidget* parent, const char* name, const QRect& place, std::vector<report_column> columns,
                       bool tick_boxes) {
    auto* list = new report_list(std::move(columns), tick_boxes, parent);
    list->setObjectName(name_of(name));
    list->setGeometry(place);
    return list;
}

// The hidden lists of YY numbers: one column, beyond the window's right edge.
report_list* make_hidden_list(QWidget* parent, const char* name, const QRect& place) {
    return make_list(parent, name, place, {{"YY", 50}}, false);
}

// Flat buttons show only their text and have no raised frame, so they sit flush on the coloured
// client area.
QPushButton* make_button(QWidget* parent, const char* name, const QRect& place, const char* text) {
    auto* button = new QPushButton(text_of(text), parent);
    button->setObjectName(name_of(name));
    button->setGeometry(place);
    button->setFlat(true);
    return button;
}

}  // namespace

main_window::main_window(session signed_in, main_window_setup setup)
    : session_(std::move(signed_in)), setup_(std::move(setup)) {
    setObjectName("main_window");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    move(50, 50);

    build_menu();
    build_controls();
    build_status_bar();
    // The controls keep their places in the client area under the menu bar; the status bar
    // goes below the tab control, so nothing lies under it or outside the window.
    const int client_height = tabs_->geometry().bottom() + 1;
    // The tab control runs from y 26 to 26+496-1 = 521, so client_height is 522. A width of 1385
    // holds the tab control's right edge at 157+1227 = 1384.
    setFixedSize(1385, menuBar()->sizeHint().height() + client_height + statusBar()->sizeHint().height());

    clock_timer_.setObjectName(name_of("时钟1"));
    connect(&clock_timer_, &QTimer::timeout, this, &main_window::update_status_clock);
    clock_timer_.start(1000);
    // This is called once by hand so the clock part is filled in at once instead of a second
    // later.
    update_status_clock();

    // Part 1 is the blank part that follows the fixed "服务器版本" label.
    status_parts_[1]->setText(to_qstring(setup_.remote_version));

    // This must run after build_controls, since lists_ only exists then. Indexes 0, 1 and 2 are
    // the staff, attendance and resigned lists, and the titles and the rows handed to excel_menu
    // keep that order.
    staff_titles_ = lists_[0]->rows().titles();
    attendance_titles_ = lists_[1]->rows().titles();
    resigned_titles_ = lists_[2]->rows().titles();
    workbooks_ = new excel_menu(
        this,
        {lists_[0]->rows(), lists_[1]->rows(), lists_[2]->rows(), staff_titles_, attendance_titles_, resigned_titles_},
        session_,
        {.export_staff_excel = staff_page_->export_excel_item(),
         .import_staff_excel = staff_page_->import_excel_item(),
         .export_attendance_excel = attendance_page_->export_excel_item(),
         .export_resigned_excel = resigned_page_->export_excel_item()});
    // An Excel import that replaces the staff list reaches staff_lists through the same
    // lists_changed slot.
    connect(workbooks_, &excel_menu::staff_list_replaced, staff_lists_, &staff_lists::lists_changed);

    // The timer is connected here, but only start_auto_refresh ever starts it.
    connect(&auto_refresh_timer_, &QTimer::timeout, this, &main_window::start_refresh);

    // An account without its own staff table keeps the window's default title.
    if (!session_.own_staff_table.empty())
        setWindowTitle(to_qstring(session_.own_staff_table));
    // The poller is started last, once the window is complete; the returned worker is kept in
    // poller_.
    poller_ =
        start_message_poller(session_.connection, session_.own_staff_table, present_in_popup, setup_.poll_interval);
}

main_window::~main_window() {
    // If close_main_window has already begun the exit, this does nothing. Otherwise the shutdown
    // runs here on the GUI thread and blocks until it is done.
    if (!closed_) {
        closed_ = true;
        stop_starting_work();
        shut_down_console(session_.connection, session_.account.id);
    }
}

void main_window::build_menu() {
    QMenu* settings_menu = menuBar()->addMenu(text_of("系统设置"));
    settings_menu->setObjectName("settings_menu");
    QAction* manual = settings_menu->addAction(text_of("手动刷新"));
    manual->setObjectName("manual_refresh");
    connect(manual, &QAction::triggered, this, &main_window::manual_refresh);
    QAction* automatic = settings_menu->addAction(text_of("开启自动刷新"));
    automatic->setObjectName("start_auto_refresh");
    connect(automatic, &QAction::triggered, this, &main_window::start_auto_refresh);
}

void main_window::build_controls() {
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);

    auto* side = new QLabel(client);
    side->setObjectName(name_of("图片框_"));
    side->setGeometry(0, -1, 180, 513);
    side->setAutoFillBackground(true);
    side->setStyleSheet("background-color: rgb(0,107,196);");
    auto* picture = new QLabel(side);
    picture->setObjectName(name_of("图片框3"));
    picture->setGeometry(40, 50, 100, 100);
    auto* side_title = new QLabel(QStringLiteral("Torvale"), side);
    side_title->setObjectName(name_of("透明标签16"));
    side_title->setGeometry(8, 8, 168, 20);
    side_title->setStyleSheet("color: white; background: transparent;");

    tabs_ = new QTabWidget(client);
    tabs_->setObjectName(name_of("选择夹1"));
    // The links above switch the pages; the tabs' own headers would take the room the
    // lists need (24,8, 1192x472 in a page). The modify panel reaches 496 pixels down its
    // page (ten more than the 486 the tab control had): it is made as tall as that needs,
    // so the panel shows whole.
    // Without a frame the pages take the whole tab control.
    tabs_->tabBar()->hide();
    tabs_->setDocumentMode(true);
    tabs_->setGeometry(157, 26, 1227, 496);
    QWidget* pages[3];
    const char* page_titles[3] = {"人事信息", "考勤表", "离职人员"};
    // The page order (0 staff, 1 attendance, 2 resigned) matches lists_ and the page numbers that
    // select_tab receives.
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("page_%1").arg(i));
        tabs_->addTab(pages[i], text_of(page_titles[i]));
    }
    build_staff_lists(pages[0], pages[2], client);
    build_attendance_list(pages[1], client);  // loaded after the staff lists

    const char* link_names[3] = {"A", "B", "C"};
    const char* link_texts[3] = {"人事信息", "考勤表", "离职信息"};
    for (int i = 0; i < 3; ++i) {
        links_[i] = new link_label(text_of(link_texts[i]), client);
        links_[i]->setObjectName(link_names[i]);
        // The links sit side by side, each 208 wide: A at x 179, B at 387 and C at 595.
        links_[i]->setGeometry(179 + 208 * i, 0, 208, 32);
        links_[i]->setAlignment(Qt::AlignCenter);
        links_[i]->setCursor(Qt::PointingHandCursor);
        links_[i]->set_text_colour(i == 0 ? chosen_link_colour : other_link_colour);
    }
    connect(links_[0], &link_label::pressed, this, &main_window::show_staff_tab);
    connect(links_[1], &link_label::pressed, this, &main_window::show_attendance_tab);
    connect(links_[2], &link_label::pressed, this, &main_window::show_resigned_tab);

    slider_ = new QLabel(client);
    slider_->setObjectName(name_of("滑块"));
    // The slider starts under link A; select_tab moves only its x and keeps y at 0.
    slider_->setGeometry(181, 0, 216, 5);
    slider_->setAutoFillBackground(true);
    slider_->setStyleSheet("background-color: rgb(0,107,196);");

    QPushButton* close_button = make_button(client, "超级按钮3", {1341, -10, 48, 40}, "×");
    connect(close_button, &QPushButton::clicked, this, &main_window::confirm_exit);
    QPushButton* minimise_button = make_button(client, "超级按钮1", {1293, -9, 48, 40}, "─");
    connect(minimise_button, &QPushButton::clicked, this, &main_window::minimise_main_window);
    QPushButton* refresh_button = make_button(client, "超级按钮2", {807, 8, 96, 24}, "刷新");
    connect(refresh_button, &QPushButton::clicked, this, &main_window::refresh_now);
    for (QPushButton* top : {close_button, minimise_button, refresh_button})
        top->raise();
}

void main_window::build_staff_lists(QWidget* staff_page_widget, QWidget* resigned_page_widget, QWidget* client) {
    // The staff and resigned lists share the same columns, both with tick boxes.
    lists_[0] = make_list(staff_page_widget, "超级列表框1", {24, 8, 1192, 472}, staff_list_columns(), true);
    lists_[2] = make_list(resigned_page_widget, "超级列表框3", {24, 8, 1192, 472}, staff_list_columns(), true);
    staff_panel_ = new staff_panel(staff_page_widget);
    // The numbers hidden from the lists: shown there, never read from there.
    report_list* hidden = make_hidden_list(client, "超级列表框4", {1560, 104, 88, 312});
    staff_lists_ = new staff_lists(lists_[0]->rows(), lists_[2]->rows(), hidden->rows(), this);
    refresher_.add_loader(staff_lists_->loader());
    // The updater is given all three lists' rows, so it is started only after the staff lists'
    // first load.
    connect(staff_lists_, &staff_lists::first_load_done, this, &main_window::start_nickname_updater_once);

    list_reloads reloads;
    reloads.start_refresh = [this] { start_refresh(); };
    // The refresher's combined loader is asked for only when a command starts, so by then it also
    // holds the attendance loader, which is added after this.
    reloads.all_lists = [this] { return refresher_.combined(); };
    reloads.staff_lists = [this] { return staff_lists_->loader(); };
    staff_page_ =
        new staff_page(this, *lists_[0], *staff_lists_, *staff_panel_, session_, reloads, settings_file_path());
    resigned_page_ = new resigned_page(this, *lists_[2], *staff_lists_, session_, reloads);
}

void main_window::build_attendance_list(QWidget* page, QWidget* client) {
    lists_[1] = make_list(page, "超级列表框2", {24, 8, 1192, 472}, attendance_list_columns(), true);
    add_attendance_panel_ = new add_attendance_panel(page);
    modify_attendance_panel_ = new modify_attendance_panel(page);
    // The numbers hidden from the list: shown there, never read from there.
    report_list* hidden = make_hidden_list(client, "超级列表框5", {1544, 456, 88, 312});
    // The hidden list sits at x 1544, also outside the window.
    attendance_list_ = new attendance_list(lists_[1]->rows(), hidden->rows(), this);
    refresher_.add_loader(attendance_list_->loader());
    attendance_page_ = new attendance_page(this, *lists_[1], *attendance_list_, *add_attendance_panel_,
                                           *modify_attendance_panel_, session_, settings_file_path());
}

void main_window::build_status_bar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(name_of("状态条1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    const char* fixed_texts[4] = {"服务器版本", "", "时间", ""};
    // Parts 0 and 2 are fixed labels. Part 1, 900 wide, shows the server version. Part 3 has no
    // fixed width and shows the clock.
    const int widths[4] = {70, 900, 40, 0};
    for (int i = 0; i < 4; ++i) {
        status_parts_[i] = new QLabel(text_of(fixed_texts[i]), bar);
        status_parts_[i]->setObjectName(QStringLiteral("status_part_%1").arg(i));
        status_parts_[i]->setTextFormat(Qt::PlainText);
        if (widths[i] > 0)
            status_parts_[i]->setFixedWidth(widths[i]);
        bar->addWidget(status_parts_[i], i == 3 ? 1 : 0);  // the clock takes the rest
    }
}

QString main_window::status_text(int part) const {
    // A part number outside 0 to 3 gives an empty string instead of reading outside the array.
    return part >= 0 && part < 4 ? status_parts_[part]->text() : QString();
}

void main_window::update_status_clock() {
    status_parts_[3]->setText(to_qstring(format_date_time(chinese_style, date_and_time)));
}

void main_window::select_tab(int page, link_label* chosen) {
    tabs_->setCurrentIndex(page);
    // For example, choosing link B moves the slider to x 387.
    slider_->move(chosen->x(), slider_->y());
    for (link_label* link : links_)
        link->set_text_colour(link == chosen ? chosen_link_colour : other_link_colour);
}

void main_window::show_staff_tab() {
    select_tab(0, links_[0]);
}

void main_window::show_attendance_tab() {
    select_tab(1, links_[1]);
}

void main_window::show_resigned_tab() {
    select_tab(2, links_[2]);
}

void main_window::start_refresh() {
    // Once the exit has begun, no new refresh is started.
    if (closed_)
        return;
    // Every start adds one to the count and its done callback takes one off, so refreshing() stays
    // true while any of several overlapping refreshes is still running.
    ++refreshes_;
    refresher_.start(refresh_context_.get(), session_, [this] { --refreshes_; });
}

void main_window::start_nickname_updater_once() {
    // The updater is started at most once. An empty nickname_updates in the setup means it is
    // never started.
    if (nickname_updater_ || closed_ || !setup_.nickname_updates)
        return;
    // Its pass is stopped with every other worker when the console shuts down, before the
    // connection is closed.
    nickname_updater_ = new nickname_updater(session_, {&lists_[0]->rows(), &lists_[1]->rows(), &lists_[2]->rows()},
                                             *setup_.nickname_updates, this);
}

void main_window::refresh_now() {
    start_refresh();
}

void main_window::manual_refresh() {
    // Only start_auto_refresh sets this mode, and nothing here clears it, so once auto refresh is
    // on this menu item always refuses. The "刷新" button does not check the mode.
    if (auto_refresh_mode_ == "自动刷新"_gbk) {
        show_message("你已经开启了数据自动刷新模式！请不要手动刷新！"_gbk, {}, message_buttons::ok, this);
        return;
    }
    start_refresh();
}

void main_window::start_auto_refresh() {
    auto_refresh_mode_ = "自动刷新"_gbk;  // set before the question: no way back
    std::optional<std::string> entered =
        ask_input({"请输入刷新间隔时间！单位秒！"_gbk, "自动刷新间隔时间设置"_gbk, "15", true}, this);
    // If the input is cancelled, the previous interval stays (0 the first time).
    if (entered)
        refresh_interval_ = leading_integer(*entered);
    // One loop on the window's thread: choosing the item again sets a new interval.
    start_refresh();
    // Starting a QTimer that is already running restarts it, so choosing the item again replaces
    // the period instead of adding a second timer.
    auto_refresh_timer_.start(auto_refresh_period(refresh_interval_));
}

void main_window::confirm_exit() {
    // Closing stops an import at its next batch: the user is told before choosing.
    const std::string question = workbooks_->import_running()
                                     ? "正在导入人事excel，退出将停止导入！您确定要退出吗？"_gbk
                                     : "您确定要退出吗？"_gbk;
    // Only the Yes answer closes the window; any other answer leaves the console running.
    if (show_message(question, "软件关闭提示"_gbk, message_buttons::yes_no, this, message_icon::information) ==
        message_answer::yes)
        close();
}

void main_window::minimise_main_window() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void main_window::closeEvent(QCloseEvent* event) {
    // This is the second close, made once the shutdown has finished; it is accepted and the window
    // really closes.
    if (shut_down_) {
        event->accept();
        return;
    }
    // The window stays up, busy, until the console has shut down; then it closes.
    event->ignore();
    // The first close is refused so the window stays up while close_main_window shuts the console
    // down.
    close_main_window();
}

void main_window::stop_starting_work() {
    clock_timer_.stop();
    auto_refresh_timer_.stop();
    if (nickname_updater_)
        nickname_updater_->stop();
    refresh_context_.reset();
    // The count is set back to zero because, once refresh_context_ is gone, the done callbacks of
    // any running refreshes may never run.
    refreshes_ = 0;
}

void main_window::close_main_window() {
    if (closed_)
        return;
    closed_ = true;
    stop_starting_work();
    // Any open message pop-up is closed so it does not outlive the workspace.
    if (QWidget* popup = current_message_popup())
        popup->close();
    // Marking the account "离线" waits on the server: it runs off the GUI thread, and the
    // window stays painted, taking no input, meanwhile.
    start_busy_work(
        this, [connection = session_.connection, id = session_.account.id] { shut_down_console(connection, id); },
        [this] {
            // shut_down_ is set before close() so that closeEvent accepts this second close.
            shut_down_ = true;
            close();
            // A test can supply its own end_program in the setup to record the exit code instead
            // of ending the program.
            if (setup_.end_program)
                setup_.end_program(0);
            else
                end_program(0);
        });
}
