#pragma once
// Counts the paint events a widget receives: a window that waits on something shows it is
// alive by repainting.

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
