#pragma once
// An edit box that starts with a grey hint ("填写/修改QQ号") as its text. Getting the focus
// turns the text black; a click empties the box while it still shows the hint (unless it
// is made to keep it), and value() never gives the hint: a box showing it holds nothing.

#include <QLineEdit>

#include <string>

class placeholder_box : public QLineEdit {
    Q_OBJECT
public:
    // Which edge of a left click empties the box; with `never` the hint stays as the
    // box's text until the user replaces it (read it with text(), not value()).
    enum class clear_on { press, release, never };

    placeholder_box(const std::string& hint, clear_on edge, QWidget* parent = nullptr);

    // The text (GBK), empty while the box shows its hint.
    std::string value() const;
    bool shows_hint() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void clear_hint();

    QString hint_;
    clear_on edge_;
    bool hint_cleared_ = false;
};
