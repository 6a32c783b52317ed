// The staff and resigned lists through the main window: loading, the menus and their
// commands, as a user reaches them.
#include "staff_window_fixture.h"
#include "text_literals.h"

#include "staff/staff_lists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>

#include <atomic>

namespace {

using staff_lists_test = staff_window_fixture;

// Gives the decimal strings first to first+count-1; for example, numbers(2000, 3) gives "2000",
// "2001", "2002", and a count of 0 or less gives an empty vector.
std::vector<std::string> numbers(int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::to_string(first + i));
    return out;
}

// The expected contents of a list's number column: a list of n rows is numbered "1" to n, so
// row_numbers(3) is {"1", "2", "3"}.
std::vector<std::string> row_numbers(std::size_t count) {
    return numbers(1, static_cast<int>(count));
}

TEST_F(staff_lists_test, ALoadSendsEachRecordToItsListByStatus) {
    struct record {
        const char* yy;
        const char* status;
        const char* list;
    };
    // Only an exact "在线" or "离线" sends a record to staff and only "离职" sends it to resigned; an
    // empty status, "请假" and "离线 " with its trailing space land in neither list, so 1004 to 1006
    // appear nowhere.
    const record records[] = {
        {"1001", "在线", "staff"},    {"1002", "离职", "resigned"}, {"1003", "离线", "staff"},
        {"1004", "", "none"},         {"1005", "请假", "none"},     {"1006", "离线 ", "none"},
        {"1007", "离职", "resigned"}, {"1008", "在线", "staff"},
    };
    for (const record& r : records)
        add_member({r.yy, std::string("n") + r.yy, r.status});
    open_window();
    refresh();

    // The expected lists keep the records' order (staff 1001, 1003, 1008; resigned 1002, 1007), so
    // the loaded rows must also be in the order they were added.
    std::vector<std::string> expected_staff, expected_resigned;
    for (const record& r : records) {
        if (std::string(r.list) == "staff")
            expected_staff.push_back(r.yy);
        if (std::string(r.list) == "resigned")
            expected_resigned.push_back(r.yy);
    }
    EXPECT_EQ(column(staff(), yy_column), expected_staff);
    EXPECT_EQ(column(resigned(), yy_column), expected_resigned);
    EXPECT_EQ(column(staff(), number_column), row_numbers(expected_staff.size()));
    EXPECT_EQ(column(resigned(), number_column), row_numbers(expected_resigned.size()));

    // Every column of a row, in the layout's order.
    const report_cells& first = staff().rows().row(0);
    // Stored cells are GBK, so each one is converted before it is compared with the UTF-8
    // literals; there are 14 cells, with the row number first and the status last.
    std::vector<std::string> cells;
    for (const std::string& cell : first)
        cells.push_back(gbk_to_utf8(cell));
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "n1001", "部门", "职位", "1001", "10001", "wx", "139",
                                               "08:00-12:00", "2023年5月6日", "审核", "某地", "", "在线"}));
}

TEST_F(staff_lists_test, EveryRecordOfALargeTeamIsShown) {
    // Every number is four digits, so the string comparison with "2030" splits 2000 to 2039 into
    // 30 staff records and 10 resigned ones.
    for (const std::string& yy : numbers(2000, 40))
        add_member({yy, "n", yy < "2030" ? "离线" : "离职"});
    open_window();
    refresh();
    EXPECT_EQ(column(staff(), yy_column), numbers(2000, 30));
    EXPECT_EQ(column(resigned(), yy_column), numbers(2030, 10));
    EXPECT_EQ(column(staff(), number_column), row_numbers(30));
}

TEST_F(staff_lists_test, TheListsKeepTheirTitlesWidthsAndPlaces) {
    open_window();
    // The expected header width of each of the 14 columns, in order; the twelfth column has width
    // 0.
    const int widths[] = {40, 100, 50, 50, 100, 100, 100, 100, 80, 150, 100, 0, 150, 50};
    for (report_list* l : {&staff(), &resigned()}) {
        // Both visible lists must have the same place, the same 14 columns and the window's staff
        // titles.
        EXPECT_EQ(l->geometry(), QRect(24, 8, 1192, 472));
        ASSERT_EQ(l->rows().columns().size(), 14u);
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(l->header()->sectionSize(c), widths[c]) << c;
        EXPECT_EQ(l->rows().titles(), window->staff_titles());
    }
    // The third list is found by its object name. It has a single "YY" column, and the
    // row-deletion test checks that the numbers of removed rows end up in it.
    report_list& hidden = list("超级列表框4");
    EXPECT_EQ(hidden.geometry(), QRect(1560, 104, 88, 312));
    EXPECT_EQ(hidden.rows().titles(), std::vector<std::string>{"YY"});
    EXPECT_EQ(hidden.header()->sectionSize(0), 50);
}

TEST_F(staff_lists_test, TheMenusHoldTheirItemsInOrder) {
    add_member({"3001", "n", "离职"});
    open_window();
    refresh();
    // Row -1 right-clicks away from every row; the staff menu must still open.
    QMenu* staff_menu = right_click(staff(), -1);
    ASSERT_TRUE(staff_menu) << "the staff menu opens without a selected row";
    EXPECT_EQ(staff_menu->objectName(), "staff_menu");
    EXPECT_EQ(staff_menu->title(), QString::fromUtf8("菜单"));
    // Item texts are compared with the space-split string, so both the set of items and their
    // order count.
    QStringList items;
    for (QAction* a : staff_menu->actions())
        items << a->text();
    EXPECT_EQ(items,
              QString::fromUtf8("全选人事 反选人事 删除本行 复制本行 删除用户 添加用户 添加离职 修改资料 部门查询 "
                                "考勤查询 导入人事excel 导出人事excel")
                  .split(' '));
    staff_menu->close();

    // Unlike the staff menu, the resigned menu gives null without a selected row; row 0 exists
    // because 3001 is resigned.
    EXPECT_EQ(right_click(resigned(), -1), nullptr) << "the resigned menu needs a selected row";
    QMenu* resigned_menu = right_click(resigned(), 0);
    ASSERT_TRUE(resigned_menu);
    EXPECT_EQ(resigned_menu->objectName(), "resigned_menu");
    EXPECT_EQ(resigned_menu->title(), QString::fromUtf8("离职人员"));
    items.clear();
    for (QAction* a : resigned_menu->actions())
        items << a->text();
    EXPECT_EQ(items,
              QString::fromUtf8("全选离职 反选离职 复制离职信息 删除此用户 恢复离职 修改离职备注 导出离职人员excel")
                  .split(' '));
    resigned_menu->close();
}

TEST_F(staff_lists_test, TickAllAndInvertTicksOnBothLists) {
    for (const std::string& yy : numbers(4001, 3))
        add_member({yy});
    add_member({"4101", "n", "离职"});
    add_member({"4102", "n", "离职"});
    open_window();
    refresh();
    auto ticks = [](report_list& l) {
        std::vector<bool> out;
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            out.push_back(l.rows().is_ticked(i));
        return out;
    };
    // Row 1 is ticked first, so inverting {false, true, false} gives {true, false, true}; ticking
    // all then sets every row. On the resigned list, ticking all and then inverting leaves no row
    // ticked.
    staff().rows().set_ticked(1, true);
    choose(staff(), 0, "反选人事");
    EXPECT_EQ(ticks(staff()), (std::vector<bool>{true, false, true}));
    choose(staff(), 0, "全选人事");
    EXPECT_EQ(ticks(staff()), (std::vector<bool>{true, true, true}));
    choose(resigned(), 0, "全选离职");
    EXPECT_EQ(ticks(resigned()), (std::vector<bool>{true, true}));
    choose(resigned(), 0, "反选离职");
    EXPECT_EQ(ticks(resigned()), (std::vector<bool>{false, false}));
}

TEST_F(staff_lists_test, HiddenRowsStayHiddenThroughEveryRefresh) {
    for (const std::string& yy : numbers(5001, 6))
        add_member({yy});
    open_window();
    refresh();
    // "删除本行" removes the ticked rows from the list only and renumbers the rest; their YY numbers
    // go into the hidden list.
    tick(staff(), {"5002", "5003", "5005"});
    choose(staff(), 0, "删除本行");
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"5001", "5004", "5006"}));
    EXPECT_EQ(column(staff(), number_column), row_numbers(3)) << "renumbered";
    EXPECT_EQ(column(list("超级列表框4"), number_column), (std::vector<std::string>{"5002", "5003", "5005"}));

    // Kept out of both lists by every later load; the records stay in the table.
    db().execute("UPDATE `" + own_table + "` SET `状态`='离职' WHERE `YY号` IN ('5003', '5004')");
    // Two refreshes check that hiding lasts past more than one load. 5003, hidden and now
    // resigned, stays out of resigned too, while 5004, which was not hidden, moves there.
    refresh();
    refresh();
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"5001", "5006"}));
    EXPECT_EQ(column(resigned(), yy_column), std::vector<std::string>{"5004"});
    // The hidden rows' records are still in the table: all six remain.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "6");

    // A new window (a restart) shows them again.
    restart();
    // After a restart nothing is hidden. 5003 and 5004 are now resigned, so staff shows 5001,
    // 5002, 5005 and 5006.
    open_window();
    refresh();
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"5001", "5002", "5005", "5006"}));
}

TEST_F(staff_lists_test, DeletingTickedRowsDeletesEveryRecordOfTheirNumbers) {
    add_member({"6001", "first"});
    add_member({"6002"});
    add_member({"6001", "second"});
    add_member({"6003"});
    add_member({"6004", "n", "离职"});
    open_window();
    refresh();
    // tick() matches rows by YY number and, as the comment says, takes only the first row of 6001.
    tick(staff(), {"6001", "6003"});  // the first of 6001's two rows
    // The rows as the renumbering leaves them, before the reload.
    std::vector<std::string> left, numbered;
    // The first dataChanged comes from the renumbering after the deletion and before the reload;
    // the left.empty() guard keeps only that first snapshot.
    QMetaObject::Connection renumbered = QObject::connect(&staff().rows(), &QAbstractItemModel::dataChanged, [&] {
        if (left.empty()) {
            left = column(staff(), yy_column);
            numbered = column(staff(), number_column);
        }
    });
    // The menu opens on row 1 (6002), but the command deletes the ticked rows, and 6002 survives.
    choose(staff(), 1, "删除用户");
    // The lambda refers to this test's locals while the model lives on with the window, so it is
    // disconnected once the command returns.
    QObject::disconnect(renumbered);
    EXPECT_EQ(left, (std::vector<std::string>{"6002", "6001"}))
        << "the ticked rows leave once deleted, the other row of 6001 until the reload";
    EXPECT_EQ(numbered, row_numbers(2));
    // Records are deleted by number: both records of 6001 are gone, though only one of its rows
    // was ticked.
    EXPECT_TRUE(stored("YY号", "6001").empty()) << "both records";
    EXPECT_TRUE(stored("YY号", "6003").empty());
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"6002"});
    EXPECT_EQ(column(resigned(), yy_column), std::vector<std::string>{"6004"});
    // A successful delete shows no message.
    EXPECT_TRUE(shown.empty());

    // Nothing ticked: nothing changes.
    choose(staff(), 0, "删除用户");
    // With no row ticked, the list and the table are unchanged: 6002 and 6004 are the two records
    // left.
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"6002"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "2");
}

TEST_F(staff_lists_test, DeletingTickedResignedRowsReloadsBothListsAtOnce) {
    add_member({"6101", "n", "离职"});
    add_member({"6102", "n", "离职"});
    add_member({"6103", "n", "离职"});
    add_member({"6104"});
    open_window();
    refresh();
    // 6105 is inserted after the load, so the staff list does not show it yet; seeing it right
    // after the command proves that deleting on the resigned list also reloads staff, without
    // waiting.
    db().execute("INSERT INTO `" + own_table + "` (`YY号`, `状态`) VALUES ('6105', '离线')");
    tick(resigned(), {"6101", "6103"});
    choose(resigned(), 1, "删除此用户");
    EXPECT_EQ(column(resigned(), yy_column), std::vector<std::string>{"6102"});
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"6104", "6105"})) << "reloaded";
    EXPECT_TRUE(stored("YY号", "6101").empty());
    EXPECT_TRUE(stored("YY号", "6103").empty());
    EXPECT_TRUE(shown.empty());
}

// Adds one loader after the window's own loaders and counts the times its update is applied; this
// shows how many full reloads a command causes.
class staff_lists_reload_order : public staff_lists_test {
protected:
    // Counts the attendance list's loads (its loader comes after the staff lists').
    void count_other_loads() {
        // The loader returns the update without running it; the count rises only when the update
        // is applied.
        window->refresher().add_loader([this](const session&) -> list_update { return [this] { ++other_loads; }; });
    }
    int other_loads = 0;
};

TEST_F(staff_lists_reload_order, MarkingAsLeftAndRestoringMoveTheRowBetweenTheLists) {
    add_member({"7001"});
    add_member({"7002", "n", "在线"});
    add_member({"7002", "twin", "在线"});
    add_member({"7003", "n", "离职"});
    open_window();
    count_other_loads();
    refresh();
    // Reset after the first refresh, so later counts cover only the reloads caused by commands.
    other_loads = 0;

    // The lists are reloaded (all of them) before the message shows.
    std::vector<std::string> staff_at_message, resigned_at_message;
    // on_message runs when a message is shown, so these snapshots hold the lists as they were at
    // that moment and prove the reload came first.
    on_message = [&] {
        staff_at_message = column(staff(), yy_column);
        resigned_at_message = column(resigned(), yy_column);
    };
    // The status is changed by number, so both 7002 records move to resigned and staff keeps only
    // 7001.
    choose(staff(), row_of(staff(), "7002"), "添加离职");
    EXPECT_EQ(shown, std::vector<std::string>{"添加成功|信息："});
    EXPECT_EQ(staff_at_message, std::vector<std::string>{"7001"});
    EXPECT_EQ(resigned_at_message, (std::vector<std::string>{"7002", "7002", "7003"}));
    // A command's reload runs each loader once.
    EXPECT_EQ(other_loads, 1);
    EXPECT_EQ(stored("状态", "7002"), (std::vector<std::string>{"离职", "离职"}));

    shown.clear();
    // Restoring sets "离线", as the stored status shows, and 7003 is listed after 7001 in staff.
    choose(resigned(), row_of(resigned(), "7003"), "恢复离职");
    EXPECT_EQ(shown, std::vector<std::string>{"修改成功！|信息："});
    EXPECT_EQ(staff_at_message, (std::vector<std::string>{"7001", "7003"}));
    EXPECT_EQ(resigned_at_message, (std::vector<std::string>{"7002", "7002"}));
    EXPECT_EQ(stored("状态", "7003"), std::vector<std::string>{"离线"});
    EXPECT_EQ(other_loads, 2);
}

TEST_F(staff_lists_reload_order, AFailedStatusChangeSaysSoAndReloadsNothing) {
    add_member({"7101"});
    add_member({"7102", "n", "离职"});
    open_window();
    count_other_loads();
    refresh();
    other_loads = 0;
    // The trigger makes every UPDATE on the table fail at the server; 7103 is inserted after the
    // load so that any reload would show it.
    db().execute("CREATE TRIGGER refuse_updates BEFORE UPDATE ON `" + own_table +
                 "` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    db().execute("INSERT INTO `" + own_table + "` (`YY号`, `状态`) VALUES ('7103', '离线')");

    // Row 0 of staff is 7101 and row 0 of resigned is 7102; each command reports its own failure,
    // and nothing is reloaded or changed.
    choose(staff(), 0, "添加离职");
    choose(resigned(), 0, "恢复离职");
    EXPECT_EQ(shown, (std::vector<std::string>{"添加失败|信息：", "修改失败！|信息："}));
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"7101"}) << "no reload";
    EXPECT_EQ(other_loads, 0);
    EXPECT_EQ(stored("状态", "7101"), std::vector<std::string>{"离线"});
    EXPECT_EQ(stored("状态", "7102"), std::vector<std::string>{"离职"});
}

TEST_F(staff_lists_test, MarkingAsLeftNeedsASelectedRow) {
    add_member({"7201"});
    open_window();
    refresh();
    // Without a selected row, "添加离职" shows nothing and leaves the status as it was.
    choose(staff(), -1, "添加离职");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(stored("状态", "7201"), std::vector<std::string>{"离线"});
}

TEST_F(staff_lists_test, TheResignedRemarkIsAskedForAndStored) {
    struct remark_case {
        const char* name;
        std::optional<std::string> entered;  // UTF-8; none: Cancel
        std::vector<std::string> messages;
        std::string stored_after;  // both records of the number
        std::string shown_after;   // in the row, before any later load
    };
    const std::string too_long(300, 'x');  // longer than the column: the server refuses it
    const remark_case cases[] = {
        {"ok", "已转会", {"修改成功|信息："}, "已转会", "已转会"},
        {"cancel", std::nullopt, {}, "旧备注", "旧备注"},
        {"refused", too_long, {"修改失败|信息："}, "旧备注", too_long},
    };
    for (const remark_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied at the start of each case, so every case begins from the same three
        // records, with 8001 in row 0.
        db().execute("DELETE FROM `" + own_table + "`");
        add_member({"8001", "n", "离职", "旧备注"});
        add_member({"8002", "n", "离职", "其他"});
        add_member({"8001", "twin", "离职", "旧备注"});
        open_window();
        refresh();
        shown.clear();
        std::vector<std::string> asked;
        // Records each prompt, title and initial text (GBK, joined by "|" and converted to UTF-8)
        // and answers with the GBK of the entered text, or nullopt for Cancel.
        set_input_box_hook([&](const input_request& r) {
            asked.push_back(gbk_to_utf8(r.prompt + "|" + r.title + "|" + r.initial_text));
            EXPECT_FALSE(r.integer_only);
            return c.entered ? std::optional<std::string>(gbk(c.entered->c_str())) : std::nullopt;
        });
        choose(resigned(), 0, "修改离职备注");
        // The box must open with the row's current remark as its initial text.
        EXPECT_EQ(asked, std::vector<std::string>{"修改离职备注信息！|修改离职备注|旧备注"});
        EXPECT_EQ(shown, c.messages);
        // Both records of 8001 change together, and 8002 is left alone.
        EXPECT_EQ(stored("备注", "8001"), (std::vector<std::string>{c.stored_after, c.stored_after}));
        EXPECT_EQ(stored("备注", "8002"), std::vector<std::string>{"其他"});
        EXPECT_EQ(gbk_to_utf8(resigned().rows().cell(0, remark_column)), c.shown_after);
        // Each case gets a fresh window.
        restart();
    }
}

// A member deleted (by another console) while the menu was open: the command says it
// failed instead of reporting a change that did not happen.
TEST_F(staff_lists_test, ACommandOnAMemberDeletedMeanwhileSaysItFailed) {
    add_member({"8001", "n", "离职", "旧备注"});
    add_member({"5001"});
    open_window();
    refresh();
    set_input_box_hook([](const input_request&) { return std::optional<std::string>("新备注"); });
    on_message = [] {};
    // Every record is deleted after the load, so the rows still show but nothing is left for
    // either command to change; each must report failure.
    db().execute("DELETE FROM `" + own_table + "`");
    choose(resigned(), 0, "修改离职备注");
    choose(staff(), 0, "添加离职");
    EXPECT_EQ(shown, (std::vector<std::string>{"修改失败|信息：", "添加失败|信息："}));
    // The remark update does not bring the deleted record back.
    EXPECT_TRUE(stored("备注", "8001").empty());
}

TEST_F(staff_lists_test, QuotesInValuesAndNumbersChangeOnlyTheirRecord) {
    // Both strings contain single quotes; the checks show that each value is stored as written and
    // that each command reaches only the record of its own number.
    const std::string hostile = "x' WHERE '1'='1";
    const std::string hostile_number = "1' OR '1'='1";
    add_member({"9001", "n", "离职", "一"});
    add_member({"9002", "n", "离职", "二"});
    add_member({"9003", "n", "离线", "三"});
    add_member({hostile_number, "n", "在线", "四"});
    open_window();
    refresh();
    set_input_box_hook([&](const input_request&) { return std::optional<std::string>(hostile); });
    choose(resigned(), row_of(resigned(), "9001"), "修改离职备注");
    EXPECT_EQ(stored("备注", "9001"), std::vector<std::string>{hostile});
    EXPECT_EQ(stored("备注", "9002"), std::vector<std::string>{"二"});

    choose(staff(), row_of(staff(), hostile_number), "添加离职");
    EXPECT_EQ(stored("状态", hostile_number), std::vector<std::string>{"离职"});
    EXPECT_EQ(stored("状态", "9003"), std::vector<std::string>{"离线"});
    tick(resigned(), {hostile_number});
    choose(resigned(), 0, "删除此用户");
    // Only the record with the quoted number is deleted; the other three remain.
    EXPECT_EQ(db().column("SELECT `YY号` FROM `" + own_table + "`"),
              (std::vector<std::string>{"9001", "9002", "9003"}));
}

TEST_F(staff_lists_test, CopyingPutsTheLabelledRowOnTheClipboard) {
    member m{"9101", "小明", "离线", ""};
    add_member(m);
    add_member({"9102", "小红", "离职", "去读书"});
    open_window();
    refresh();
    QClipboard* clipboard = QGuiApplication::clipboard();

    choose(staff(), 0, "复制本行");
    // The labelled fields are joined by CRLF with no CRLF at the end; the row number and the
    // status are not copied, and an empty remark leaves "备注：" empty.
    EXPECT_EQ(clipboard->text(),
              QString::fromUtf8("用户昵称：小明\r\n部门：部门\r\n职位：职位\r\nYY号：9101\r\nQQ号：10001\r\n"
                                "微信号：wx\r\n手机号：139\r\n在线时间：08:00-12:00\r\n"
                                "入会时间：2023年5月6日\r\n审核人/考核人：审核\r\n地址：某地\r\n备注："));
    choose(resigned(), 0, "复制离职信息");
    EXPECT_TRUE(clipboard->text().endsWith(QString::fromUtf8("\r\n地址：某地\r\n备注：去读书")));
    EXPECT_TRUE(clipboard->text().startsWith(QString::fromUtf8("用户昵称：小红\r\n")));

    // Without a selected row, every label is copied with an empty value.
    choose(staff(), -1, "复制本行");
    EXPECT_EQ(clipboard->text(),
              QString::fromUtf8("用户昵称：\r\n部门：\r\n职位：\r\nYY号：\r\nQQ号：\r\n微信号：\r\n手机号：\r\n"
                                "在线时间：\r\n入会时间：\r\n审核人/考核人：\r\n地址：\r\n备注："));
}

// The menu opened on one member; a reload then moved another member into that row.
TEST_F(staff_lists_test, ACommandActsOnTheMemberItWasOpenedOn) {
    add_member({"9201"});
    add_member({"9202"});
    add_member({"9301", "n", "离职", "旧"});
    add_member({"9302", "n", "离职", "旧"});
    open_window();
    refresh();

    // The menu opens on row 0 (9201); deleting that record and reloading while the menu stays open
    // moves 9202 into row 0.
    QMenu* menu = right_click(staff(), 0);
    ASSERT_TRUE(menu);
    db().execute("DELETE FROM `" + own_table + "` WHERE `YY号`='9201'");
    refresh();  // the menu stays open meanwhile
    ASSERT_EQ(column(staff(), yy_column), std::vector<std::string>{"9202"});
    QAction* mark = menu->findChild<QAction*>("mark_resigned");
    ASSERT_TRUE(mark);
    // The action is clicked by its object name at its place in the still-open menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(mark).center());
    wait_for_command_end();
    // 9202 must stay "离线", and 9201 must not be recreated: the command targets the member the menu
    // was opened on.
    EXPECT_EQ(stored("状态", "9202"), std::vector<std::string>{"离线"});
    EXPECT_TRUE(stored("状态", "9201").empty()) << "the deleted member stays deleted";

    // The remark box is open while a reload moves the rows.
    set_input_box_hook([&](const input_request&) {
        // Runs while the remark box is open: 9301's record goes, and the reload moves 9302 into
        // row 0.
        db().execute("DELETE FROM `" + own_table + "` WHERE `YY号`='9301'");
        refresh();
        EXPECT_EQ(column(resigned(), yy_column), (std::vector<std::string>{"9302"}));
        return std::optional<std::string>("new");
    });
    choose(resigned(), 0, "修改离职备注");
    // The remark was meant for 9301, so 9302 keeps "旧", both in the table and in row 0.
    EXPECT_EQ(stored("备注", "9302"), std::vector<std::string>{"旧"});
    EXPECT_EQ(gbk_to_utf8(resigned().rows().cell(0, remark_column)), "旧");
}

TEST_F(staff_lists_test, ALoadThatArrivesLateIsDropped) {
    add_member({"9401"});
    open_window();
    refresh();
    // The session and loader are taken directly, so loads can be read and applied by hand in any
    // order.
    const session signed_in = window->current_session();
    list_loader load = window->staff().loader();

    // Calling the loader reads the records now and returns an update that puts them in the list
    // when it is called.
    list_update early = load(signed_in);  // read before the change
    add_member({"9402"});
    list_update late = load(signed_in);
    // late is applied first; early is older and arrives after it, so it is dropped and 9402 stays.
    late();
    early();
    EXPECT_EQ(column(staff(), yy_column), (std::vector<std::string>{"9401", "9402"}));

    // A load read before a command changed the records does not undo the change.
    list_update before_delete = load(signed_in);
    tick(staff(), {"9401"});
    choose(staff(), 0, "删除用户");
    // This update was read before the delete, so applying it must not bring 9401 back, either now
    // or after the command's own reload.
    before_delete();
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"9402"});
    wait_for_refreshes();
    EXPECT_EQ(column(staff(), yy_column), std::vector<std::string>{"9402"});
}

TEST_F(staff_lists_test, TheFirstLoadIsReportedOnce) {
    open_window();
    // Two refreshes may raise first_load_done only once.
    QSignalSpy first_load(&window->staff(), &staff_lists::first_load_done);
    refresh();
    refresh();
    EXPECT_EQ(first_load.count(), 1);
}

TEST_F(staff_lists_test, AFailedLoadEmptiesTheLists) {
    add_member({"9501"});
    open_window();
    refresh();
    ASSERT_EQ(staff().rows().row_count(), 1u);
    // With the table dropped the next load fails, and the list empties instead of keeping its old
    // rows.
    db().execute("DROP TABLE `" + own_table + "`");
    refresh();
    EXPECT_EQ(staff().rows().row_count(), 0u);
}

}  // namespace
