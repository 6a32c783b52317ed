#pragma once
// The staff panel "分组框2": the member's public profile ("基础信息", filled by the
// profile look-up; of it only the YY number and the nickname are stored) and the stored
// fields ("附加信息"). It takes a record in (fill) and hands one out (values, and the
// "添加/修改用户资料" button's signal); it runs no statement.

#include "models/report_model.h"
#include "settings/department_position.h"
#include "ui/profile_boxes.h"

#include <QGroupBox>

#include <optional>
#include <string>

class QComboBox;
class QDateEdit;
class QLineEdit;
class placeholder_box;

class staff_panel : public QGroupBox {
    Q_OBJECT
public:
    // Hidden until shown; the join date box starts at today.
    explicit staff_panel(QWidget* parent);

    // Fills the boxes from a row of the staff layout: the online hours split at the first
    // and the last "-", the join date box at the row's date when the text reads as one.
    // A join date that does not read as a date, and online hours that the two time boxes
    // cannot give back (no "-", or more than one), are kept as they are while the panel
    // describes this record: until the user changes the date box or a time box, the panel
    // is opened for a new record, or the YY number box holds another number.
    void fill(const report_cells& row);
    // Opens the panel for a new record ("添加用户"): the boxes keep what they show, but
    // nothing kept from a record filled before counts any more.
    void open_for_new_record();
    // The record the panel describes, as a row of the staff layout (column 0 empty):
    // status "离线", a box still showing its hint counts as empty.
    report_cells values() const;

    // Shows the profile looked up for `yy` in the "基础信息" boxes and the picture. A
    // look-up that found no nickname leaves the nickname of the record the panel was
    // filled from, when that record has this number.
    void show_looked_up_profile(const std::string& yy, const yy_profile& profile);
    std::string yy_text() const;  // GBK
    void set_yy_text(const std::string& yy);

    // Replaces the combo boxes' items (empty items included) and selects the first.
    void set_department_position_lists(const department_position_lists& lists);
    // The same after "添加", a refused text kept in its box to be mended.
    void show_lists_after_addition(const department_position_lists& lists,
                                   const department_position_addition& addition);

signals:
    void save_requested();  // "添加/修改用户资料"
    void add_lists_requested(const std::string& department, const std::string& position);  // "添加"
    // The YY number box lost the focus, holding `yy` (where the profile look-up starts).
    void yy_box_left(const QString& yy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_profile_group();
    void build_stored_group();

    QLineEdit* yy_ = nullptr;
    QLineEdit* nickname_ = nullptr;
    profile_boxes profile_;
    QLineEdit* online_from_ = nullptr;
    QLineEdit* online_to_ = nullptr;
    QComboBox* department_ = nullptr;
    QComboBox* position_ = nullptr;
    placeholder_box* qq_ = nullptr;
    placeholder_box* phone_ = nullptr;
    placeholder_box* wechat_ = nullptr;
    QDateEdit* joined_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* reviewer_ = nullptr;
    QLineEdit* remark_ = nullptr;
    // The record the panel was filled from, while it still describes that record; what
    // the boxes cannot show of it belongs to it alone.
    struct filled_record {
        std::string yy;
        std::string nickname;
        std::optional<std::string> kept_join_text;     // a stored join date that is no date
        std::optional<std::string> kept_online_hours;  // stored hours the boxes cannot give back
    };
    std::optional<filled_record> filled_from_;
    bool filling_ = false;
};
