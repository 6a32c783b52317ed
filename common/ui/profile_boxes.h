#pragma once
// The boxes that show a YY member's public profile, in the console's staff panel and
// the member client's profile window alike.

struct yy_profile;
class QLabel;
class QLineEdit;

struct profile_boxes {
    QLineEdit* nickname = nullptr;
    QLineEdit* sign = nullptr;
    QLineEdit* intro = nullptr;
    QLineEdit* sex = nullptr;
    QLineEdit* birthday = nullptr;
    QLineEdit* age = nullptr;
    QLineEdit* city = nullptr;
    QLineEdit* province = nullptr;
    QLabel* picture = nullptr;
};

// Writes the profile into the boxes: every field, an empty one too (a failed look-up
// empties them), but the sex box keeps its text unless the profile names a sex; the
// picture shows the head image or nothing. The country is never filled.
void show_profile(const profile_boxes& boxes, const yy_profile& profile);
