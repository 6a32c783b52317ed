/*
 * Implements link_label: the text colour is the palette's WindowText role, and a left press emits
 * pressed before the usual label handling.
 */
#include "link_label.h"

#include <QMouseEvent>

void link_label::set_text_colour(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

QColor link_label::text_colour() const {
    return palette().color(QPalette::WindowText);
}

void link_label::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}
