#pragma once
// How a list command that ran one statement ends: on success the lists reload at once and
// then say so; on failure they say so and reload nothing.

#include <functional>
#include <string>

class QWidget;
class staff_lists;

// `reload` runs on this thread before `done` shows; texts GBK.
void end_list_command(bool succeeded, staff_lists& lists, const std::function<void()>& reload,
                      const std::string& done, const std::string& failed, QWidget* owner);
