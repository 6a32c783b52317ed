/*
 * Copies a looked-up profile into a form's boxes, each text through to_qstring; the text boxes
 * other than sex are overwritten even with empty values, so nothing of an earlier profile stays.
 */
#include "ui/profile_boxes.h"

#include "net/profile_lookup.h"
#include "platform/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

void show_profile(const profile_boxes& boxes, const yy_profile& profile) {
    boxes.nickname->setText(to_qstring(profile.nick));
    boxes.sign->setText(to_qstring(profile.sign));
    boxes.intro->setText(to_qstring(profile.intro));
    if (profile.head_image.isNull())
        boxes.picture->clear();
    else
        boxes.picture->setPixmap(QPixmap::fromImage(profile.head_image));
    // Without a sex in the profile the box keeps whatever it already showed.
    if (profile.sex)
        boxes.sex->setText(to_qstring(*profile.sex));
    boxes.birthday->setText(to_qstring(profile.birthday));
    boxes.age->setText(to_qstring(profile.age));
    boxes.city->setText(to_qstring(profile.city));
    boxes.province->setText(to_qstring(profile.province));
}
