#pragma once
// The controls of the profile window, under their original names, places and captions:
// "分组框EX1" holding the profile group "分组框EX2" and the membership group "分组框EX3".

class QWidget;

// Builds every control into `window` (900 x 338).
void build_profile_entry_controls(QWidget* window);
