/*
 * A single-selection, whole-row tree view over a report_model it creates as its own child, keeping
 * the header's section widths and the model's stored widths in step both ways. The constructor
 * pushes the model's widths into the header, then wires user resizes into the model and model
 * width changes into the header.
 */
#include "ui/report_list.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <utility>

report_list::report_list(std::vector<report_column> columns, bool tick_boxes, QWidget* parent)
    : QTreeView(parent), model_(new report_model(std::move(columns), tick_boxes, this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // what lets a long list lay out at once
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setMinimumSectionSize(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    apply_widths();
    // The user's widths are the model's; a column inserted or removed takes its own.
    connect(header(), &QHeaderView::sectionResized, model_,
            [this](int column, int, int width) { model_->set_column_width(static_cast<std::size_t>(column), width); });
    connect(model_, &report_model::column_width_changed, this, [this](int column, int width) {
        // The check ends the round trip: a change that came from the user's own drag already
        // matches the header, so no second resize is made.
        if (header()->sectionSize(column) != width)
            header()->resizeSection(column, width);
    });
    connect(model_, &QAbstractItemModel::columnsInserted, this, &report_list::apply_widths);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, &report_list::apply_widths);
}

void report_list::apply_widths() {
    // Taken by value because each resizeSection below emits sectionResized, which calls
    // set_column_width on the model while this loop still walks the columns.
    const std::vector<report_column> columns = model_->columns();  // resizing writes back
    for (std::size_t i = 0; i < columns.size(); ++i)
        header()->resizeSection(static_cast<int>(i), columns[i].width);
}

int report_list::selected_row() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void report_list::select_row(int row) {
    // An out-of-range row, -1 included, clears both the selection and the current index, so
    // selected_row then returns -1.
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_->index(row, 0));
    selectionModel()->select(model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void report_list::mousePressEvent(QMouseEvent* event) {
    // A press on empty space leaves no row selected, as a report list does.
    if (!indexAt(event->position().toPoint()).isValid())
        select_row(-1);
    QTreeView::mousePressEvent(event);
}
