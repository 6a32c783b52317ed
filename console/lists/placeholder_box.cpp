/*
 * Implements the hint box. The constructor puts the hint in as real text and paints it grey.
 * Gaining focus turns the text black. A left click on the chosen edge empties the box once, and
 * only while it still shows the hint. value() and shows_hint() decide by comparing the current
 * text with the stored hint.
 */
#include "lists/placeholder_box.h"

#include "platform/qt_text.h"

#include <QMouseEvent>

namespace {

void set_text_colour(QLineEdit& box, const QColor& colour) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, colour);
    box.setPalette(palette);
}

}  // namespace

placeholder_box::placeholder_box(const std::string& hint, clear_on edge, QWidget* parent)
    : QLineEdit(to_qstring(hint), parent), hint_(to_qstring(hint)), edge_(edge) {
    set_text_colour(*this, QColor(192, 192, 192));
}

std::string placeholder_box::value() const {
    return shows_hint() ? std::string() : from_qstring(text());
}

bool placeholder_box::shows_hint() const {
    // The whole text is compared, so a user who types exactly the hint also gets an empty value().
    return text() == hint_;
}

void placeholder_box::clear_hint() {
    // Only the hint goes: a number that "修改资料" filled in stays.
    if (!hint_cleared_ && shows_hint()) {
        clear();
        // This is set only once: after the first emptying, a later click never empties the box,
        // even if the hint is typed back in.
        hint_cleared_ = true;
    }
}

void placeholder_box::focusInEvent(QFocusEvent* event) {
    set_text_colour(*this, Qt::black);
    QLineEdit::focusInEvent(event);
}

void placeholder_box::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (edge_ == clear_on::press && event->button() == Qt::LeftButton)
        clear_hint();
}

void placeholder_box::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (edge_ == clear_on::release && event->button() == Qt::LeftButton)
        clear_hint();
}
