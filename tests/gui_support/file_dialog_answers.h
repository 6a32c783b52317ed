#pragma once
// Answering the file dialogs that a command opens, as a user would: each answer is taken by
// the next file dialog shown, in order. An answer is a path (UTF-8) to choose, or none to
// cancel. The dialogs are Qt's own, so this works offscreen.

#include <optional>
#include <string>
#include <vector>

using file_dialog_answer = std::optional<std::string>;

// A dialog as it was when an answer was given to it.
struct answered_file_dialog {
    std::string name;          // objectName
    std::string offered_file;  // the file it offered (its selection), UTF-8 path
    std::vector<std::string> filters;
    bool saves = false;  // a save dialog (else an open dialog)
};

// Starts watching for file dialogs once the application exists (the test binaries' main
// does): from then on a dialog that opens with no answer waiting is cancelled and fails
// the test, instead of waiting for ever.
void watch_file_dialogs();

// Queues the answers (after any still waiting).
void answer_file_dialogs(std::vector<file_dialog_answer> answers);
// How many queued answers no dialog has taken yet.
std::size_t unused_file_dialog_answers();
// The dialogs answered so far, first first.
const std::vector<answered_file_dialog>& answered_file_dialogs();
// Forgets the answers still waiting and the dialogs answered (a test's end).
void clear_file_dialog_answers();
