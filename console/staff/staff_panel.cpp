/*
 * Builds the staff panel: a profile group and a stored-fields group of boxes at fixed places, each
 * named by a buddy label, with a raised drag strip on top. fill copies a staff row into the boxes
 * with filling_ set. It records in filled_from_ the row's YY number and nickname, and any join
 * date or online hours the boxes cannot show. values builds a row back, preferring those kept
 * texts. Handlers on the YY, time and date boxes drop filled_from_, or the part it describes, once
 * the user changes it. The panel only emits signals for save, add and leaving the YY box.
 */
#include "staff/staff_panel.h"

#include "lists/join_date.h"
#include "lists/placeholder_box.h"
#include "platform/qt_text.h"
#include "staff/drag_strip.h"
#include "staff/staff_columns.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "text/text_utils.h"
#include "ui/department_position_combos.h"
#include "ui/placed_control.h"
#include "ui/profile_boxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* edit_box(QWidget* group, const char* name, const QRect& where, const char* text = "") {
    return place(new QLineEdit(text_of(text), group), name, where);
}

// The label beside a box, naming it (its buddy).
void label(QWidget* group, const char* text, const QRect& where, QWidget* box,
           Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* caption = new QLabel(text_of(text), group);
    caption->setGeometry(where);
    caption->setAlignment(alignment);
    caption->setBuddy(box);
}

// A label to the left of the box, from `left` up to the box.
void label_left(QWidget* group, const char* text, QWidget* box, int left) {
    const QRect box_place = box->geometry();
    // The label runs from `left` to 2 pixels short of the box: box at x 64, left 8 gives a label
    // 54 wide.
    label(group, text, QRect(left, box_place.y(), box_place.x() - left - 2, box_place.height()), box);
}

std::string text_of_box(const QLineEdit* box) {
    return from_qstring(box->text());
}

}  // namespace

staff_panel::staff_panel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(text_of("分组框2"));
    setGeometry(384, 40, 784, 416);
    // Without a filled background the list beneath would show through the panel.
    setAutoFillBackground(true);  // it lies over the staff list
    build_profile_group();
    build_stored_group();
    auto* strip = place(new drag_strip(this), "透明标签1", {8, 0, 760, 40});
    // Raised so the strip, built after both groups, lies above them.
    strip->raise();
    joined_->setDate(current_date_time().date());
    hide();
}

void staff_panel::build_profile_group() {
    auto* group = place(new QGroupBox(text_of("基础信息"), this), "分组框4", {8, 16, 456, 384});
    yy_ = edit_box(group, "YY号编辑框", {64, 56, 208, 25});
    label_left(group, "YY号；", yy_, 8);
    // The event filter turns the YY box's focus-out into yy_box_left.
    yy_->installEventFilter(this);
    connect(yy_, &QLineEdit::textChanged, this, [this](const QString& yy) {
        // Typing the same number back keeps the record; any other number drops it, and typing the
        // old number afterwards does not bring it back.
        if (!filling_ && filled_from_ && from_qstring(yy) != filled_from_->yy)
            filled_from_.reset();  // the panel describes another member now
    });
    nickname_ = edit_box(group, "昵称编辑框", {64, 94, 208, 24});
    nickname_->setEnabled(false);  // only the look-up and "修改资料" fill it
    label_left(group, "昵称；", nickname_, 8);
    // profile_ holds the boxes that show_profile fills from a look-up; the nickname box is one of
    // them.
    profile_.nickname = nickname_;
    profile_.sign = edit_box(group, "签名编辑框", {64, 131, 208, 25});
    label_left(group, "签名；", profile_.sign, 8);
    profile_.sex = edit_box(group, "性别编辑框", {64, 177, 32, 25});
    label_left(group, "性别；", profile_.sex, 8);
    QLineEdit* country = edit_box(group, "国家编辑框", {139, 177, 43, 24});
    label(group, "地区；", {100, 177, 38, 24}, country);
    profile_.province = edit_box(group, "省编辑框", {185, 177, 43, 24});
    profile_.city = edit_box(group, "市编辑框", {230, 177, 43, 24});
    profile_.age = edit_box(group, "年龄编辑框", {64, 217, 48, 25});
    label_left(group, "年龄；", profile_.age, 8);
    profile_.birthday = edit_box(group, "生日编辑框", {163, 214, 109, 25});
    label(group, "生日；", {116, 214, 46, 25}, profile_.birthday);
    profile_.intro = edit_box(group, "个人说明编辑框", {64, 261, 352, 52});
    label_left(group, "说明；", profile_.intro, 8);
    profile_.picture = place(new QLabel(group), "图片框1", {291, 60, 128, 112});
    profile_.picture->setAlignment(Qt::AlignCenter);
    auto* exit = place(new QPushButton(text_of("退出"), group), "查询按钮1", {160, 328, 160, 32});
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
}

void staff_panel::build_stored_group() {
    auto* group = place(new QGroupBox(text_of("附加信息"), this), "分组框3", {472, 15, 296, 385});
    const Qt::Alignment centred = Qt::AlignCenter;
    online_from_ = edit_box(group, "在线时间编辑框1", {73, 25, 48, 25}, "01:00");
    label_left(group, "在线时间；", online_from_, 4);
    online_to_ = edit_box(group, "在线时间编辑框2", {145, 24, 48, 25}, "24:00");
    label(group, "-", {121, 24, 24, 25}, online_to_, centred);
    for (QLineEdit* hours : {online_from_, online_to_})
        connect(hours, &QLineEdit::textEdited, this, [this] {
            // textEdited fires only on user edits, not on setText, so fill needs no filling_ guard
            // here; only the kept hours are dropped, not the record.
            if (filled_from_)
                filled_from_->kept_online_hours.reset();
        });

    department_ = place(new QComboBox(group), "组合框1", {72, 73, 56, 20});
    position_ = place(new QComboBox(group), "组合框2", {144, 72, 56, 20});
    for (QComboBox* combo : {department_, position_}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);  // a typed name joins the list by "添加"
    }
    label_left(group, "部门-职位；", department_, 4);
    label(group, "-", {128, 72, 16, 20}, position_, centred);
    auto* add = place(new QPushButton(text_of("添加"), group), "按钮2", {208, 71, 64, 24});
    connect(add, &QPushButton::clicked, this, [this] {
        // Sends the texts as typed, even ones not in the combos' lists.
        emit add_lists_requested(from_qstring(department_->currentText()), from_qstring(position_->currentText()));
    });

    using clear_on = placeholder_box::clear_on;
    qq_ = place(new placeholder_box("填写/修改QQ号"_gbk, clear_on::release, group), "QQ号编辑框1", {72, 102, 200, 25});
    label_left(group, "QQ号；", qq_, 4);
    phone_ =
        place(new placeholder_box("填写/修改手机号"_gbk, clear_on::press, group), "手机号编辑框", {72, 134, 200, 25});
    label_left(group, "手机号；", phone_, 4);
    wechat_ =
        place(new placeholder_box("填写/修改微信号"_gbk, clear_on::press, group), "微信号编辑框", {72, 163, 200, 25});
    label_left(group, "微信号；", wechat_, 4);

    joined_ = place(new QDateEdit(group), "日期框1", {72, 190, 200, 24});
    joined_->setCalendarPopup(true);
    joined_->setDisplayFormat(text_of("yyyy年M月d日"));
    label_left(group, "入会时间；", joined_, 4);
    connect(joined_, &QDateEdit::dateChanged, this, [this] {
        // dateChanged also fires on fill's own setDate, hence the filling_ guard.
        if (!filling_ && filled_from_)
            filled_from_->kept_join_text.reset();  // the user chose a date
    });
    address_ = edit_box(group, "地址", {72, 227, 202, 25});
    label_left(group, "地址；", address_, 4);
    reviewer_ = edit_box(group, "审核人编辑框", {72, 259, 200, 25});
    label_left(group, "审核人；", reviewer_, 4);
    remark_ = edit_box(group, "备注编辑框1", {72, 288, 200, 28});
    label_left(group, "备注；", remark_, 4);
    auto* save = place(new QPushButton(text_of("添加/修改用户资料"), group), "查询按钮2", {64, 328, 208, 32});
    connect(save, &QPushButton::clicked, this, &staff_panel::save_requested);
}

void staff_panel::show_looked_up_profile(const std::string& yy, const yy_profile& profile) {
    show_profile(profile_, profile);
    // The stored nickname returns only when the look-up left the box empty and the number matches
    // the filled record: filled from YY 1001, a look-up of 1001 with no nickname restores it, one
    // of 1002 does not.
    if (nickname_->text().isEmpty() && filled_from_ && filled_from_->yy == yy)
        nickname_->setText(to_qstring(filled_from_->nickname));
}

std::string staff_panel::yy_text() const {
    return from_qstring(yy_->text());
}

void staff_panel::set_yy_text(const std::string& yy) {
    yy_->setText(to_qstring(yy));
}

bool staff_panel::eventFilter(QObject* watched, QEvent* event) {
    // The event always goes on to the base filter, so focus handling is unchanged.
    if (watched == yy_ && event->type() == QEvent::FocusOut)
        emit yy_box_left(yy_->text());
    return QGroupBox::eventFilter(watched, event);
}

void staff_panel::fill(const report_cells& row) {
    // Columns past the end of a short row read as empty, so their boxes are cleared.
    auto text = [&row](staff_column column) { return column < row.size() ? row[column] : std::string(); };
    auto cell = [&text](staff_column column) { return to_qstring(text(column)); };
    // filling_ keeps the YY and date handlers from touching filled_from_ while the boxes are set
    // here.
    filling_ = true;
    // Built aside and stored only at the end, so filled_from_ holds the earlier record until every
    // box is set.
    filled_record filled{text(yy_column), text(nickname_column), std::nullopt, std::nullopt};
    nickname_->setText(cell(nickname_column));
    department_->setEditText(cell(department_column));
    position_->setEditText(cell(position_column));
    yy_->setText(cell(yy_column));
    qq_->setText(cell(qq_column));
    wechat_->setText(cell(wechat_column));
    phone_->setText(cell(phone_column));
    const std::string hours = text(online_hours_column);
    const std::string from = text_before_separator(hours, "-");
    const std::string to = text_after_last_separator(hours, "-");
    online_from_->setText(to_qstring(from));
    online_to_->setText(to_qstring(to));
    // With "01:00-12:00-24:00" the boxes get "01:00" and "24:00", which give back "01:00-24:00",
    // so the original text is kept for values().
    if (time_range_text(from, to) != hours)
        filled.kept_online_hours = hours;
    const std::string joined = text(joined_column);
    const std::optional<QDate> date = parse_join_date(joined);
    // An unreadable date shows today, while the stored text is kept so that values() returns it
    // unchanged.
    joined_->setDate(date ? *date : current_date_time().date());
    if (!date)
        filled.kept_join_text = joined;
    reviewer_->setText(cell(reviewer_column));
    address_->setText(cell(address_column));
    remark_->setText(cell(remark_column));
    filled_from_ = std::move(filled);
    filling_ = false;
}

void staff_panel::open_for_new_record() {
    // Only the kept record is dropped; the boxes keep their text.
    filled_from_.reset();
    show();
}

report_cells staff_panel::values() const {
    const std::optional<std::string> kept_hours = filled_from_ ? filled_from_->kept_online_hours : std::nullopt;
    const std::optional<std::string> kept_join = filled_from_ ? filled_from_->kept_join_text : std::nullopt;
    // Sized to every column, so the ones not set below, such as the number column, stay empty.
    report_cells row(staff_column_count);
    row[nickname_column] = text_of_box(nickname_);
    row[department_column] = from_qstring(department_->currentText());
    row[position_column] = from_qstring(position_->currentText());
    row[yy_column] = text_of_box(yy_);
    row[qq_column] = qq_->value();
    row[wechat_column] = wechat_->value();
    row[phone_column] = phone_->value();
    // A kept text wins over what the boxes now show, until the user edits them.
    row[online_hours_column] =
        kept_hours ? *kept_hours : time_range_text(text_of_box(online_from_), text_of_box(online_to_));
    row[joined_column] = kept_join ? *kept_join : duty_date_text(joined_->date());
    row[reviewer_column] = text_of_box(reviewer_);
    row[address_column] = text_of_box(address_);
    row[remark_column] = text_of_box(remark_);
    row[status_column] = "离线"_gbk;
    return row;
}

void staff_panel::set_department_position_lists(const department_position_lists& lists) {
    show_department_position_lists(department_, position_, lists);
}

void staff_panel::show_lists_after_addition(const department_position_lists& lists,
                                            const department_position_addition& addition) {
    show_department_position_lists_after_addition(department_, position_, lists, addition);
}
