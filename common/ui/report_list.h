#pragma once
// The report list: the view over a report_model (models/report_model.h), which owns the
// rows, the titles and the widths.

#include "models/report_model.h"

#include <QTreeView>

#include <vector>

// The view: one selected row at most, whole rows selected, the model's widths (kept when
// the user drags a column's edge), a right click that selects the row under the pointer
// (or nothing, on empty space) before the context menu is asked for.
class report_list : public QTreeView {
    Q_OBJECT
public:
    // The list owns its model.
    report_list(std::vector<report_column> columns, bool tick_boxes, QWidget* parent = nullptr);

    report_model& rows() { return *model_; }
    const report_model& rows() const { return *model_; }
    // The selected row, -1 when none.
    int selected_row() const;
    void select_row(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void apply_widths();

    report_model* model_;
};
