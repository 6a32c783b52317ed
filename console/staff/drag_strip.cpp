/*
 * Lets the strip's parent panel be dragged. A left press records the global cursor point and the
 * panel's position, each move shifts the panel by the cursor's travel since the press, and a left
 * release ends the drag.
 */
#include "staff/drag_strip.h"

#include <QMouseEvent>

#include <algorithm>

drag_strip::drag_strip(QWidget* panel) : QLabel(panel) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void drag_strip::mousePressEvent(QMouseEvent* event) {
    // Other buttons fall through to QLabel and do not start a drag.
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    dragging_ = true;
    // Global coordinates are used because the strip moves with the panel, so local coordinates
    // would shift under the cursor.
    pressed_at_ = event->globalPosition().toPoint();
    panel_start_ = parentWidget()->pos();
}

void drag_strip::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return QLabel::mouseMoveEvent(event);
    QWidget* panel = parentWidget();
    QPoint to = panel_start_ + (event->globalPosition().toPoint() - pressed_at_);
    // The panel stays whole inside its parent (at its top left when it is the larger).
    if (const QWidget* area = panel->parentWidget()) {
        // With an area 800 wide and a panel 300 wide, x stays within 0..500; with a panel 900
        // wide, max(0, -100) pins x at 0.
        to.setX(std::clamp(to.x(), 0, std::max(0, area->width() - panel->width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, area->height() - panel->height())));
    }
    panel->move(to);
}

void drag_strip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QLabel::mouseReleaseEvent(event);
}
