#pragma once
// The list model: rows of GBK texts under titled columns, with an optional tick box in
// each row, as the programs' lists show them. It owns the rows, the titles and the widths,
// and needs QtCore only, so that the commands, the loads and the workers that read or fill
// a list build and run without widgets. A view (ui/report_list.h) only shows it, so that a
// list of tens of thousands of rows costs no widget per cell; cells are converted to
// QString only when the view asks for them.

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

// One column: its title (GBK) and its width in pixels (0: there, but not seen).
struct report_column {
    std::string title;
    int width = 0;
};

using report_cells = std::vector<std::string>;  // one row's texts (GBK), column 0 first

class report_model : public QAbstractTableModel {
    Q_OBJECT
public:
    report_model(std::vector<report_column> columns, bool tick_boxes, QObject* parent = nullptr);

    // Rows. A row may hold fewer cells than there are columns: the rest read as empty.
    std::size_t row_count() const { return rows_.size(); }
    const report_cells& row(std::size_t index) const { return rows_[index].cells; }
    const std::string& cell(std::size_t row, std::size_t column) const;
    void set_cell(std::size_t row, std::size_t column, const std::string& text);
    // Replaces every row at once (their ticks cleared).
    void set_rows(std::vector<report_cells> rows);
    void append_row(report_cells cells);
    void remove_row(std::size_t index);
    // Column 0 of every row becomes its position from 1.
    void renumber();

    // Tick boxes.
    bool is_ticked(std::size_t row) const { return rows_[row].ticked; }
    void set_ticked(std::size_t row, bool ticked);
    void tick_all();
    void invert_ticks();
    // Removes the ticked rows, first to last, and gives their cells in that order.
    std::vector<report_cells> take_ticked_rows();

    // Columns.
    const std::vector<report_column>& columns() const { return columns_; }
    std::vector<std::string> titles() const;
    // Inserts a column before `index` (at the end when index is the column count); the
    // rows get an empty cell there. Removing shifts the later cells left.
    void insert_column(std::size_t index, report_column column);
    void remove_column(std::size_t index);
    void set_column_width(std::size_t index, int width);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void column_width_changed(int column, int width);

private:
    struct row_data {
        report_cells cells;
        bool ticked = false;
    };
    void ticks_changed(std::size_t first, std::size_t last);

    std::vector<report_column> columns_;
    std::vector<row_data> rows_;
    bool tick_boxes_;
};
