/*
 * Drives a real window's controls with Qt's test events, finding each control by its object name.
 * Typing checks afterwards that the box holds exactly the GBK text given, and click_and_wait waits
 * up to 30 seconds for the window to be enabled again or destroyed.
 */
#include "window_driving.h"

#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

void type_into(QWidget& window, const char* box, const std::string& gbk_text) {
    auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(box));
    ASSERT_NE(edit, nullptr) << box;
    edit->clear();
    for (QChar character : to_qstring(gbk_text)) {
        // Only codes 0x20 to 0x7E become single key clicks: "20:00" goes in as five key presses,
        // while 广 is committed as one whole character.
        if (character.unicode() >= 0x20 && character.unicode() < 0x7F) {
            QTest::keyClick(edit, static_cast<char>(character.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(character));
            QCoreApplication::sendEvent(edit, &commit);
        }
    }
    ASSERT_EQ(from_qstring(edit->text()), gbk_text) << box;
}

void click(QWidget& window, const char* button) {
    auto* target = window.findChild<QPushButton*>(QString::fromUtf8(button));
    ASSERT_NE(target, nullptr) << button;
    ASSERT_TRUE(target->isVisible()) << button;
    QTest::mouseClick(target, Qt::LeftButton);
}

void click_and_wait(QWidget& window, const char* button) {
    // The QPointer turns null if the click closes and deletes the window, so the wait ends instead
    // of reading a freed widget.
    const QPointer<QWidget> clicked(&window);
    click(window, button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clicked || clicked->isEnabled(); }, 30000)) << button;
}

QString shown_text(const QWidget& control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title();
    if (auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    return {};
}
