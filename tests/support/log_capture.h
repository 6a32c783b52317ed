#pragma once
// Catches every message the program logs while it lives, debug messages included, so that
// a test can see what a failure says and what never reaches a log. One at a time; the
// messages still go on to standard error.

#include <QtGlobal>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct log_line {
    QtMsgType type;
    std::string category;
    std::string text;  // UTF-8
};

class log_capture {
public:
    log_capture();   // turns on staff.*.debug and catches from here on
    ~log_capture();  // puts the handler and the rules back
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    std::vector<log_line> lines() const;
    // The lines of one category at one level.
    std::vector<std::string> texts(std::string_view category, QtMsgType type = QtWarningMsg) const;
    // Every line, one per line, "category: text", for a failure's message.
    std::string all() const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex mutex_;
    std::vector<log_line> lines_;
    QtMessageHandler previous_ = nullptr;
};

// True when `text` holds `part`.
inline bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The statements logged (the kinds in staff.db's debug lines) that name an empty table:
// such a kind stops where the table's name would stand ("SELECT ", "INSERT userzu.").
std::vector<std::string> statements_naming_an_empty_table(const log_capture& log);
