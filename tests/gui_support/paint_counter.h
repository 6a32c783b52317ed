#pragma once
// Counts the paints of a widget: a window that keeps painting while work runs elsewhere.

#include <QEvent>
#include <QObject>
#include <QWidget>

class paint_counter : public QObject {
public:
    explicit paint_counter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
