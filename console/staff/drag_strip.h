#pragma once
// A transparent strip across the top of a panel: dragging it with the left button moves
// the panel inside its parent, as a title bar moves a window.

#include <QLabel>
#include <QPoint>

class drag_strip : public QLabel {
    Q_OBJECT
public:
    explicit drag_strip(QWidget* panel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint pressed_at_;  // global
    QPoint panel_start_;
};
