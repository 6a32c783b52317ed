#pragma once
// A label that acts as a link: it reports a press of the left mouse button.

#include <QColor>
#include <QLabel>

class link_label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void set_text_colour(const QColor& colour);
    QColor text_colour() const;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
