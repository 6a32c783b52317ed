// The profile window: its controls, the profile look-up into its boxes, and the
// department and position lists of data.ini behind its combo boxes.

#include "member_fixture.h"

#include "platform/qt_text.h"
#include "platform/workers.h"
#include "settings/department_position.h"
#include "settings/settings_file.h"
#include "text/encoding.h"
#include "workers_settled.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

// Each test starts with the account alice and its staff table abcdefghij.
class profile_window_test : public member_fixture {
protected:
    void SetUp() override {
        member_fixture::SetUp();
        account_ = add_account("alice", "secret", "5550001", "abcdefghij");
    }

    template <class Widget>
    static Widget* control(QWidget& window, const char* name) {
        return window.findChild<Widget*>(QString::fromUtf8(name));
    }

    static std::vector<std::string> items_of(QComboBox* combo) {
        // The texts go through from_qstring, so they compare directly with the _gbk literals of
        // the tests; index 0 comes first.
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(from_qstring(combo->itemText(i)));
        return items;
    }

    // Clicks "YY号查询" and waits until the look-up has come back.
    void look_up(profile_entry_window& window) {
        // The look-up runs in a worker, so workers_settled is what lets the reply reach the boxes
        // before the checks.
        click(window, "查询按钮");
        EXPECT_TRUE(workers_settled());
    }

    std::int64_t account_ = 0;
};

// The kind decides which widget class a control must be and where its caption is read.
enum class kind { label, edit, combo, button, picture, calendar };

struct control_case {
    const char* name;
    kind type;
    const char* caption;
    // Object name of the group box that must be the control's direct parent.
    const char* group;
};

// Every control is there under its name, of its kind, with its caption, in its group and
// whole inside it; every box starts empty.
TEST_F(profile_window_test, has_every_control_in_its_group) {
    // The two inner group boxes: the profile fields and the membership fields.
    const char* profile = "分组框EX2";
    const char* membership = "分组框EX3";
    const std::vector<control_case> controls = {
        {"标签EX1", kind::label, "YY号：", profile},
        {"YY号编辑框", kind::edit, "", profile},
        {"标签EX2", kind::label, "昵称：", profile},
        {"昵称编辑框", kind::edit, "", profile},
        {"标签EX3", kind::label, "签名：", profile},
        {"签名编辑框", kind::edit, "", profile},
        {"标签EX4", kind::label, "性别：", profile},
        {"性别编辑框", kind::edit, "", profile},
        {"标签EX6", kind::label, "地区：", profile},
        {"国家编辑框", kind::edit, "", profile},
        {"省编辑框", kind::edit, "", profile},
        {"市编辑框", kind::edit, "", profile},
        {"标签EX16", kind::label, "年龄：", profile},
        {"年龄编辑框", kind::edit, "", profile},
        {"标签EX17", kind::label, "生日：", profile},
        {"生日编辑框", kind::edit, "", profile},
        {"标签EX5", kind::label, "说明；", profile},
        {"个人说明编辑框", kind::edit, "", profile},
        {"图片框1", kind::picture, "", profile},
        {"查询按钮", kind::button, "YY号查询", profile},
        {"标签EX12", kind::label, "在线时间：", membership},
        {"在线时间编辑框1", kind::edit, "", membership},
        {"标签EX18", kind::label, "-", membership},
        {"在线时间编辑框2", kind::edit, "", membership},
        {"标签EX11", kind::label, "部门：", membership},
        {"组合框1", kind::combo, "", membership},
        {"标签EX19", kind::label, "-", membership},
        {"组合框2", kind::combo, "", membership},
        {"部门按钮", kind::button, "添加部门职位", membership},
        {"标签EX10", kind::label, "QQ：", membership},
        {"QQ号编辑框1", kind::edit, "", membership},
        {"标签EX7", kind::label, "手机：", membership},
        {"手机号编辑框", kind::edit, "", membership},
        {"标签EX8", kind::label, "微信：", membership},
        {"微信号编辑框", kind::edit, "", membership},
        {"标签EX9", kind::label, "地址：", membership},
        {"地址", kind::edit, "", membership},
        {"标签EX13", kind::label, "审核人：", membership},
        {"审核人编辑框", kind::edit, "", membership},
        {"标签EX14", kind::label, "备注：", membership},
        {"备注编辑框1", kind::edit, "", membership},
        {"标签EX15", kind::label, "入会时间：", membership},
        {"入会时间编辑框", kind::edit, "", membership},
        {"月历框EX1", kind::calendar, "", membership},
        {"添加按钮", kind::button, "添加用户", membership},
    };
    auto window = open_profile_window(account_);
    auto* outer = control<QGroupBox>(*window, "分组框EX1");
    ASSERT_NE(outer, nullptr);
    // The outer group box sits directly in the window and holds both inner ones.
    EXPECT_EQ(outer->parentWidget(), window.get());
    EXPECT_EQ(outer->geometry(), QRect(16, 32, 872, 296));
    EXPECT_EQ(control<QGroupBox>(*window, profile)->geometry(), QRect(8, 8, 416, 280));
    EXPECT_EQ(control<QGroupBox>(*window, membership)->geometry(), QRect(432, 8, 432, 280));

    for (const control_case& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control<QWidget>(*window, c.name);
        ASSERT_NE(widget, nullptr);
        auto* group = control<QGroupBox>(*window, c.group);
        EXPECT_EQ(widget->parentWidget(), group);
        // The group's own coordinates start at (0, 0), so the control's geometry must lie whole
        // inside the group's size; a control that spills over an edge fails.
        EXPECT_TRUE(QRect(QPoint(0, 0), group->size()).contains(widget->geometry()));
        EXPECT_TRUE(widget->isVisible());
        QString text;
        switch (c.type) {
        // A picture box is a QLabel too, and its caption is empty until a look-up sets a pixmap.
        case kind::label:
        case kind::picture:
            ASSERT_NE(qobject_cast<QLabel*>(widget), nullptr);
            text = qobject_cast<QLabel*>(widget)->text();
            break;
        case kind::edit:
            ASSERT_NE(qobject_cast<QLineEdit*>(widget), nullptr);
            text = qobject_cast<QLineEdit*>(widget)->text();
            break;
        case kind::combo:
            ASSERT_NE(qobject_cast<QComboBox*>(widget), nullptr);
            EXPECT_TRUE(qobject_cast<QComboBox*>(widget)->isEditable());
            text = qobject_cast<QComboBox*>(widget)->currentText();
            break;
        case kind::button:
            ASSERT_NE(qobject_cast<QPushButton*>(widget), nullptr);
            text = qobject_cast<QPushButton*>(widget)->text();
            break;
        case kind::calendar:
            // A calendar has no text, so text stays empty and matches the empty caption.
            ASSERT_NE(qobject_cast<QCalendarWidget*>(widget), nullptr);
            break;
        }
        // Captions are written as UTF-8 literals here, while the widgets hold QString.
        EXPECT_EQ(text, QString::fromUtf8(c.caption));
    }
    // A few places, one of each kind.
    EXPECT_EQ(control<QWidget>(*window, "个人说明编辑框")->geometry(), QRect(64, 200, 232, 64));
    EXPECT_EQ(control<QWidget>(*window, "图片框1")->geometry(), QRect(304, 8, 100, 100));
    EXPECT_EQ(control<QWidget>(*window, "查询按钮")->geometry(), QRect(299, 183, 112, 82));
    EXPECT_EQ(control<QWidget>(*window, "组合框2")->geometry(), QRect(168, 35, 72, 24));
    EXPECT_EQ(control<QWidget>(*window, "标签EX15")->geometry(), QRect(0, 251, 72, 24));
    EXPECT_EQ(control<QWidget>(*window, "月历框EX1")->geometry(), QRect(248, 64, 176, 176));
}

// A known number fills every profile box and the picture, never the country; a number the
// service does not know empties them again, except the sex box.
TEST_F(profile_window_test, the_look_up_fills_the_profile_boxes_and_the_picture) {
    fake_profile profile;
    profile.nick = "小明";
    profile.sign = "天天开心";
    profile.intro = "唱歌";
    // The service sends sex as "1", which the window shows as 男.
    profile.sex = "1";
    profile.birthday = "1990-01-02";
    profile.age = "34";
    profile.city = "广州";
    profile.province = "广东";
    // The head picture is served by the same fake service, as a 40 by 30 PNG.
    profile.head_url = service->url("/head.png");
    service->set_profile("909090", profile_jsonp(profile));
    fake_reply picture;
    picture.headers = {"Content-Type: image/png"};
    picture.body = png_picture(40, 30);
    service->set_reply("/head.png", picture);

    auto window = open_profile_window(account_);
    // Typed before the look-up to show that the look-up leaves the country box as it is.
    type_into(*window, "国家编辑框", "中国"_gbk);
    type_into(*window, "YY号编辑框", "909090");
    look_up(*window);

    const std::pair<const char*, std::string> filled[] = {
        {"昵称编辑框", "小明"_gbk}, {"签名编辑框", "天天开心"_gbk}, {"个人说明编辑框", "唱歌"_gbk},
        {"性别编辑框", "男"_gbk},   {"生日编辑框", "1990-01-02"},   {"年龄编辑框", "34"},
        {"市编辑框", "广州"_gbk},   {"省编辑框", "广东"_gbk},       {"国家编辑框", "中国"_gbk},
        {"YY号编辑框", "909090"},
    };
    for (const auto& [box, text] : filled)
        EXPECT_EQ(box_text(*window, box), text) << box;
    auto* picture_box = control<QLabel>(*window, "图片框1");
    EXPECT_FALSE(picture_box->pixmap().isNull());
    EXPECT_EQ(picture_box->pixmap().size(), QSize(40, 30));
    // A single look-up for the number, with no repeat request.
    EXPECT_EQ(service->lookups_of("909090"), 1);

    type_into(*window, "YY号编辑框", "111");
    look_up(*window);
    for (const auto& [box, text] : filled) {
        const std::string box_name = box;
        // After the unknown number 111, 昵称编辑框 expects "", 性别编辑框 still expects 男, 国家编辑框 中国, and the
        // YY box the typed 111.
        const bool kept = box_name == "性别编辑框" || box_name == "国家编辑框" || box_name == "YY号编辑框";
        EXPECT_EQ(box_text(*window, box), kept ? (box_name == "YY号编辑框" ? "111" : text) : "") << box;
    }
    EXPECT_TRUE(picture_box->pixmap().isNull());
}

// The number goes out exactly as typed: an empty box asks for an empty name.
TEST_F(profile_window_test, an_empty_yy_box_asks_for_an_empty_name) {
    auto window = open_profile_window(account_);
    // Clearing the log leaves the look-up's request as the only one counted.
    service->clear_log();
    look_up(*window);
    ASSERT_EQ(service->request_count(), 1u);
    const logged_request request = service->last_request();
    EXPECT_EQ(request.path, service->profile_path());
    // The name parameter follows '=' directly, with nothing in it for an empty box.
    EXPECT_EQ(request.query, "callback=nickCallback&name=");
}

// The look-up runs in a worker; a reply for a number that is no longer in the box is
// dropped, so it never fills the boxes of another member.
TEST_F(profile_window_test, a_reply_for_a_number_no_longer_in_the_box_is_dropped) {
    fake_profile profile;
    profile.nick = "小明";
    service->set_profile("909090", profile_jsonp(profile));
    auto window = open_profile_window(account_);
    type_into(*window, "YY号编辑框", "909090");
    click(*window, "查询按钮");
    // Typed before the reply can reach the window: the GUI thread is busy here.
    control<QLineEdit>(*window, "YY号编辑框")->setText("808080");
    EXPECT_TRUE(workers_settled());
    // The request for 909090 still went out once; only its reply is dropped.
    EXPECT_EQ(service->lookups_of("909090"), 1);
    EXPECT_EQ(box_text(*window, "昵称编辑框"), "");
}

struct list_case {
    const char* title;
    // "-" means the key is not written at all, unlike "", which writes an empty value.
    std::string departments_before;  // GBK values of data.ini; "-" for no key
    std::string positions_before;
    std::string department_typed;
    std::string position_typed;
    std::string departments_after;
    std::string positions_after;
};

// "添加部门职位": a typed department or position joins its list unless the list mentions it
// already (anywhere, in any letter case); the combo boxes are refilled in every case.
TEST_F(profile_window_test, the_department_and_position_lists_grow_by_the_typed_items) {
    // The full-width comma is the lists' separator, in GBK like the stored values.
    const std::string comma = "，"_gbk;
    const std::vector<list_case> cases = {
        {"first items into empty lists", "-", "-", "销售"_gbk, "主播"_gbk, comma + "销售"_gbk, comma + "主播"_gbk},
        {"new items appended", comma + "销售"_gbk, comma + "主播"_gbk, "运营"_gbk, "管理"_gbk,
         comma + "销售"_gbk + comma + "运营"_gbk, comma + "主播"_gbk + comma + "管理"_gbk},
        {"present in another letter case", comma + "Sales", comma + "Host", "SALES", "host", comma + "Sales",
         comma + "Host"},
        {"part of an item counts as present", comma + "销售部"_gbk, comma + "高级主播"_gbk, "销售"_gbk, "主播"_gbk,
         comma + "销售部"_gbk, comma + "高级主播"_gbk},
        {"both boxes empty", comma + "A", comma + "B", "", "", comma + "A", comma + "B"},
        {"only a position", comma + "A", "-", "", "B", comma + "A", comma + "B"},
    };
    const std::string path = settings_file_path();
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from a data.ini that holds only what it writes next.
        std::remove(path.c_str());
        write_setting(path, "user", "");
        if (c.departments_before != "-")
            write_setting(path, "部门"_gbk, c.departments_before);
        if (c.positions_before != "-")
            write_setting(path, "职位"_gbk, c.positions_before);
        auto window = open_profile_window(account_);
        auto* departments = control<QComboBox>(*window, "组合框1");
        auto* positions = control<QComboBox>(*window, "组合框2");
        // The worker's filling at opening.
        const std::vector<std::string> opened =
            c.departments_before == "-" ? std::vector<std::string>{} : split_settings_list(c.departments_before);
        // The opening filling comes from a worker, so the check waits until the items appear.
        EXPECT_TRUE(eventually([&] { return items_of(departments) == opened; }));

        departments->setEditText(to_qstring(c.department_typed));
        positions->setEditText(to_qstring(c.position_typed));
        click(*window, "部门按钮");

        EXPECT_EQ(read_setting(path, "部门"_gbk), c.departments_after);
        EXPECT_EQ(read_setting(path, "职位"_gbk), c.positions_after);
        // After the click both combo boxes hold the split of the new stored value.
        EXPECT_EQ(items_of(departments), split_settings_list(c.departments_after));
        EXPECT_EQ(items_of(positions), split_settings_list(c.positions_after));
        // The lists begin with the empty item, which is the one shown.
        EXPECT_EQ(departments->currentIndex(), 0);
        EXPECT_EQ(departments->currentText(), "");
        // None of these cases shows a message box.
        EXPECT_TRUE(messages_.empty());
    }
}

// A department or position holding "，" would come back as two items: that one is refused
// with a message and stays in its box to be mended; the other is added and the boxes are
// refilled.
TEST_F(profile_window_test, a_department_or_position_holding_the_list_separator_is_refused_alone) {
    const std::string path = settings_file_path();
    write_setting(path, "部门"_gbk, "，销售"_gbk);
    auto window = open_profile_window(account_);
    auto* departments = control<QComboBox>(*window, "组合框1");
    auto* positions = control<QComboBox>(*window, "组合框2");
    // Waits for the opening filling: the empty item and 销售.
    EXPECT_TRUE(eventually([&] { return departments->count() == 2; }));
    departments->setEditText(to_qstring("运营"_gbk));
    positions->setEditText(to_qstring("主播，组长"_gbk));
    click(*window, "部门按钮");
    // Only the position holds the separator, so it alone is refused, with a single message.
    EXPECT_EQ(messages_, std::vector<std::string>{"部门和职位不能含有“，”"_gbk});
    // The department 运营 is still appended after 销售.
    EXPECT_EQ(read_setting(path, "部门"_gbk), "，销售，运营"_gbk);
    // Nothing was added to 职位, so it reads back empty.
    EXPECT_EQ(read_setting(path, "职位"_gbk), "");
    EXPECT_EQ(items_of(departments), (std::vector<std::string>{"", "销售"_gbk, "运营"_gbk}));
    EXPECT_EQ(from_qstring(departments->currentText()), "");
    // The refused text stays in its box so it can be mended and added again.
    EXPECT_EQ(from_qstring(positions->currentText()), "主播，组长"_gbk);
}

// Two adders at once never append the same item twice, and a long list keeps its tail.
TEST(department_position_lists, concurrent_adders_append_an_item_once_and_long_lists_stay_whole) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/data.ini";
    std::vector<worker_ptr> adders;
    // Eight workers add 销售 to the same file at once; the file must end with it stored once.
    for (int i = 0; i < 8; ++i)
        adders.push_back(start_worker([&] { add_to_department_position_lists(path, "销售"_gbk, ""); }));
    EXPECT_TRUE(wait_all_workers());
    EXPECT_EQ(read_setting(path, "部门"_gbk), "，销售"_gbk);

    std::string long_list;
    // 2000 items, ，item0 to ，item1999; the last one is what shows the tail was read back whole.
    for (int i = 0; i < 2000; ++i)
        long_list += "，item"_gbk + std::to_string(i);
    ASSERT_TRUE(write_setting(path, "职位"_gbk, long_list));
    // item1999 is the list's last item, so it is found and not added again.
    const department_position_addition again = add_to_department_position_lists(path, "", "item1999");
    EXPECT_FALSE(again.position_added);
    const department_position_addition added = add_to_department_position_lists(path, "", "新职位"_gbk);
    EXPECT_TRUE(added.position_added);
    EXPECT_FALSE(added.write_failed);
    // The new position is appended after item1999, at the end of the list.
    EXPECT_EQ(read_department_position_lists(path).positions.back(), "新职位"_gbk);
}

}  // namespace
