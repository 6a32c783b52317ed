/*
 * Builds the profile window's widgets from fixed tables. Each control entry gives an object name,
 * a kind, a geometry and a UTF-8 caption. make_control creates the matching Qt widget under its
 * group, and make_group creates a named group box and fills it. build_profile_entry_controls nests
 * two filled groups inside an empty outer one. profile_entry_window later finds these widgets by
 * object name, so the names here must stay in step with its findChild calls.
 */
#include "profile_entry_layout.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace {

// Each kind maps to exactly one widget type in make_control.
enum class control_kind { label, edit, combo, button, picture, calendar };

// One row of a layout table; the caption is ignored by the edit, combo, picture and calendar
// kinds.
struct control {
    const char* name;  // objectName
    control_kind kind;
    int x, y, width, height;
    const char* caption;  // UTF-8
};

using kind = control_kind;

// The widget is owned by `parent` through Qt's parent-child tree, so callers may drop the returned
// pointer.
QWidget* make_control(const control& wanted, QWidget* parent) {
    const QString caption = QString::fromUtf8(wanted.caption);
    QWidget* widget = nullptr;
    switch (wanted.kind) {
    case kind::label:
        widget = new QLabel(caption, parent);
        break;
    case kind::edit:
        widget = new QLineEdit(parent);
        break;
    case kind::combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // A typed text is a department or position for this row, not a new list item:
        // the list grows only through "添加部门职位".
        combo->setInsertPolicy(QComboBox::NoInsert);
        widget = combo;
        break;
    }
    case kind::button:
        widget = new QPushButton(caption, parent);
        break;
    case kind::picture: {
        auto* picture = new QLabel(parent);
        picture->setFrameShape(QFrame::Box);
        picture->setAlignment(Qt::AlignCenter);
        // The pixmap is stretched to fill the box, so a profile picture of any size shows whole in
        // the 100 x 100 frame.
        picture->setScaledContents(true);
        widget = picture;
        break;
    }
    case kind::calendar: {
        auto* calendar = new QCalendarWidget(parent);
        // The week numbers would take room the days need in so small a calendar.
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        QFont smaller = calendar->font();
        // Shrinking the font to 80% makes, for example, a 10-point font 8 points, so the day grid
        // fits the 176 x 176 calendar.
        smaller.setPointSizeF(smaller.pointSizeF() * 0.8);
        calendar->setFont(smaller);
        widget = calendar;
        break;
    }
    }
    // This name is the key that findChild uses in profile_entry_window; renaming a widget here
    // breaks that lookup.
    widget->setObjectName(QString::fromUtf8(wanted.name));
    // The geometry is relative to the parent group. For example, 查询按钮 at 299,183 sits in 分组框EX2 at
    // 8,8, which sits in 分组框EX1 at 16,32, so the button lands at 323,223 in the window.
    widget->setGeometry(wanted.x, wanted.y, wanted.width, wanted.height);
    return widget;
}

QGroupBox* make_group(QWidget* parent, const char* name, int x, int y, int width, int height,
                      std::initializer_list<control> controls) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromUtf8(name));
    group->setGeometry(x, y, width, height);
    // The result is not kept because the group owns each control.
    for (const control& wanted : controls)
        make_control(wanted, group);
    return group;
}

}  // namespace

void build_profile_entry_controls(QWidget* window) {
    // The outer frame carries no controls of its own. It spans from x 16 to 888 of the 900-wide
    // window.
    QGroupBox* outer = make_group(window, "分组框EX1", 16, 32, 872, 296, {});
    // The left group holds the looked-up profile fields, the picture and the look-up button.
    make_group(outer, "分组框EX2", 8, 8, 416, 280,
               {
                   {"标签EX1", kind::label, 8, 8, 48, 24, "YY号："},
                   {"YY号编辑框", kind::edit, 64, 8, 232, 24, ""},
                   {"标签EX2", kind::label, 8, 56, 48, 24, "昵称："},
                   {"昵称编辑框", kind::edit, 64, 56, 232, 24, ""},
                   {"标签EX3", kind::label, 8, 104, 48, 24, "签名："},
                   {"签名编辑框", kind::edit, 64, 104, 232, 24, ""},
                   {"标签EX4", kind::label, 8, 135, 48, 24, "性别："},
                   {"性别编辑框", kind::edit, 64, 135, 40, 24, ""},
                   {"标签EX6", kind::label, 107, 135, 48, 24, "地区："},
                   {"国家编辑框", kind::edit, 160, 135, 40, 24, ""},
                   {"省编辑框", kind::edit, 208, 135, 40, 24, ""},
                   {"市编辑框", kind::edit, 256, 135, 40, 24, ""},
                   {"标签EX16", kind::label, 8, 166, 48, 24, "年龄："},
                   {"年龄编辑框", kind::edit, 64, 168, 40, 24, ""},
                   {"标签EX17", kind::label, 107, 168, 48, 24, "生日："},
                   {"生日编辑框", kind::edit, 160, 168, 136, 24, ""},
                   {"标签EX5", kind::label, 8, 200, 48, 24, "说明；"},
                   {"个人说明编辑框", kind::edit, 64, 200, 232, 64, ""},
                   {"图片框1", kind::picture, 304, 8, 100, 100, ""},
                   {"查询按钮", kind::button, 299, 183, 112, 82, "YY号查询"},
               });
    // The right group starts at 432, which is 8 + 416 + 8, leaving the same 8-pixel gap as on the
    // left.
    make_group(outer, "分组框EX3", 432, 8, 432, 280,
               {
                   {"标签EX12", kind::label, 8, 8, 48, 24, "在线时间："},
                   {"在线时间编辑框1", kind::edit, 64, 8, 72, 24, ""},
                   {"标签EX18", kind::label, 144, 8, 16, 24, "-"},
                   {"在线时间编辑框2", kind::edit, 168, 8, 72, 24, ""},
                   {"标签EX11", kind::label, 8, 35, 48, 24, "部门："},
                   {"组合框1", kind::combo, 64, 35, 72, 24, ""},
                   {"标签EX19", kind::label, 144, 36, 16, 24, "-"},
                   {"组合框2", kind::combo, 168, 35, 72, 24, ""},
                   {"部门按钮", kind::button, 248, 32, 176, 28, "添加部门职位"},
                   {"标签EX10", kind::label, 8, 63, 48, 24, "QQ："},
                   {"QQ号编辑框1", kind::edit, 64, 63, 176, 24, ""},
                   {"标签EX7", kind::label, 8, 95, 48, 24, "手机："},
                   {"手机号编辑框", kind::edit, 64, 95, 176, 24, ""},
                   {"标签EX8", kind::label, 8, 127, 48, 24, "微信："},
                   {"微信号编辑框", kind::edit, 64, 127, 176, 24, ""},
                   {"标签EX9", kind::label, 8, 159, 48, 24, "地址："},
                   {"地址", kind::edit, 64, 159, 176, 24, ""},
                   {"标签EX13", kind::label, 0, 191, 56, 24, "审核人："},
                   {"审核人编辑框", kind::edit, 64, 191, 176, 24, ""},
                   {"标签EX14", kind::label, 0, 223, 56, 24, "备注："},
                   {"备注编辑框1", kind::edit, 64, 223, 176, 24, ""},
                   {"标签EX15", kind::label, 0, 251, 72, 24, "入会时间："},
                   {"入会时间编辑框", kind::edit, 64, 252, 176, 24, ""},
                   {"月历框EX1", kind::calendar, 248, 64, 176, 176, ""},
                   {"添加按钮", kind::button, 248, 248, 176, 28, "添加用户"},
               });
}
