/*
 * Keeps a table of text rows, each with a tick flag, under titled columns, and reports every
 * change through Qt's model signals so attached views stay in step. Row and column edits change
 * the vectors between the matching begin and end calls; cell and tick edits emit dataChanged
 * afterwards. Cells stay std::string and become QString only in data and headerData. A row may
 * hold fewer cells than there are columns, and its missing cells read as the shared empty string.
 */
#include "models/report_model.h"

#include "platform/qt_text.h"

#include <utility>

namespace {

// Shared empty text, so that cell can return a reference for a row or cell that does not exist.
const std::string no_text;

}  // namespace

report_model::report_model(std::vector<report_column> columns, bool tick_boxes, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), tick_boxes_(tick_boxes) {}

// A row or column out of range gives the empty text rather than failing; a row with 2 cells read
// at column 4 gives "".
const std::string& report_model::cell(std::size_t row, std::size_t column) const {
    if (row >= rows_.size())
        return no_text;
    const report_cells& cells = rows_[row].cells;
    return column < cells.size() ? cells[column] : no_text;
}

void report_model::set_cell(std::size_t row, std::size_t column, const std::string& text) {
    if (row >= rows_.size() || column >= columns_.size())
        return;
    report_cells& cells = rows_[row].cells;
    // A short row grows only up to the written column: writing column 3 of a row with 1 cell
    // leaves it 4 cells, the two between empty.
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = text;
    const QModelIndex at = index(static_cast<int>(row), static_cast<int>(column));
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void report_model::set_rows(std::vector<report_cells> rows) {
    // Rows out and rows in, not a reset: a reset would also set the header back to its
    // default widths.
    if (!rows_.empty()) {
        beginRemoveRows({}, 0, static_cast<int>(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    if (rows.empty())
        return;
    std::vector<row_data> replaced;
    replaced.reserve(rows.size());
    for (report_cells& cells : rows)
        replaced.push_back({std::move(cells), false});
    beginInsertRows({}, 0, static_cast<int>(replaced.size()) - 1);
    rows_ = std::move(replaced);
    endInsertRows();
}

void report_model::append_row(report_cells cells) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back({std::move(cells), false});
    endInsertRows();
}

void report_model::remove_row(std::size_t index) {
    if (index >= rows_.size())
        return;
    beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    endRemoveRows();
}

void report_model::renumber() {
    if (rows_.empty() || columns_.empty())
        return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        report_cells& cells = rows_[i].cells;
        // A row with no cells gets one so it can carry its number; rows 0 to n-1 read "1" to "n".
        if (cells.empty())
            cells.resize(1);
        cells[0] = std::to_string(i + 1);
    }
    // One dataChanged covers column 0 of every row.
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, 0), {Qt::DisplayRole});
}

void report_model::ticks_changed(std::size_t first, std::size_t last) {
    emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), 0), {Qt::CheckStateRole});
}

void report_model::set_ticked(std::size_t row, bool ticked) {
    // Setting a row to the state it already has emits nothing.
    if (row >= rows_.size() || rows_[row].ticked == ticked)
        return;
    rows_[row].ticked = ticked;
    ticks_changed(row, row);
}

void report_model::tick_all() {
    for (row_data& row : rows_)
        row.ticked = true;
    if (!rows_.empty())
        ticks_changed(0, rows_.size() - 1);
}

void report_model::invert_ticks() {
    for (row_data& row : rows_)
        row.ticked = !row.ticked;
    if (!rows_.empty())
        ticks_changed(0, rows_.size() - 1);
}

std::vector<report_cells> report_model::take_ticked_rows() {
    // The ticked rows leave one at a time, each run of neighbours in one step.
    std::vector<report_cells> taken;
    std::size_t position = 0;
    // With ticks on rows 1, 2 and 4 of five, the run 1..2 goes in one removal; the later rows
    // slide down, so position stays at 1. The former row 4 is then found at 2 and removed, giving
    // cells in the order 1, 2, 4 from two removals.
    while (position < rows_.size()) {
        if (!rows_[position].ticked) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < rows_.size() && rows_[end].ticked)
            ++end;
        beginRemoveRows({}, static_cast<int>(position), static_cast<int>(end) - 1);
        for (std::size_t i = position; i < end; ++i)
            taken.push_back(std::move(rows_[i].cells));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position),
                    rows_.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
    }
    return taken;
}

std::vector<std::string> report_model::titles() const {
    std::vector<std::string> titles;
    for (const report_column& column : columns_)
        titles.push_back(column.title);
    return titles;
}

void report_model::insert_column(std::size_t index, report_column column) {
    // An index past the end is clamped, so the column is appended.
    if (index > columns_.size())
        index = columns_.size();
    beginInsertColumns({}, static_cast<int>(index), static_cast<int>(index));
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(index), std::move(column));
    for (row_data& row : rows_) {
        // A row too short to reach the new column is left alone, because its missing cells already
        // read empty. Inserting at 3 leaves a 2-cell row untouched and gives a 3-cell row an empty
        // fourth cell.
        if (row.cells.size() >= index)
            row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(index), std::string());
    }
    endInsertColumns();
}

void report_model::remove_column(std::size_t index) {
    if (index >= columns_.size())
        return;
    beginRemoveColumns({}, static_cast<int>(index), static_cast<int>(index));
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
    for (row_data& row : rows_) {
        // Only rows long enough to have a cell there lose one.
        if (index < row.cells.size())
            row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(index));
    }
    endRemoveColumns();
}

void report_model::set_column_width(std::size_t index, int width) {
    // Negative widths are ignored, and an unchanged width emits no signal.
    if (index >= columns_.size() || width < 0 || columns_[index].width == width)
        return;
    columns_[index].width = width;
    emit column_width_changed(static_cast<int>(index), width);
}

int report_model::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int report_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant report_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (role == Qt::DisplayRole)
        return to_qstring(cell(row, column));
    // The tick shows only in column 0 and only when the model was built with tick boxes.
    if (role == Qt::CheckStateRole && tick_boxes_ && column == 0 && row < rows_.size())
        return rows_[row].ticked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool report_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Through a view only the tick of column 0 can change; cell texts are not editable.
    if (!index.isValid() || role != Qt::CheckStateRole || !tick_boxes_ || index.column() != 0)
        return false;
    set_ticked(static_cast<std::size_t>(index.row()), value.toInt() == Qt::Checked);
    return true;
}

QVariant report_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    return to_qstring(columns_[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags report_model::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Column 0 becomes checkable so that a view lets the user toggle the tick.
    if (index.isValid() && tick_boxes_ && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
