/*
 * Routes every Qt message through a static handler that appends it, with its level and category,
 * to the capture held in a file-wide pointer, and then passes it to whatever handler was installed
 * before, if any. The constructor installs the handler before it publishes the capture. The
 * destructor withdraws the capture before it restores the old handler. Readers take a copy of the
 * lines under the mutex.
 */
#include "log_capture.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>

namespace {

// The capture that handle writes to. While it is null, handle drops messages and does not forward
// them.
std::atomic<log_capture*> active{nullptr};

}  // namespace

// A worker may log while a capture starts or ends: it is published only once complete, and
// withdrawn before it goes.
log_capture::log_capture() {
    // previous_ is set before active is published, so a thread that sees the capture also sees the
    // handler to forward to.
    previous_ = qInstallMessageHandler(&log_capture::handle);
    active = this;
    QLoggingCategory::setFilterRules(QStringLiteral("staff.*.debug=true"));
}

log_capture::~log_capture() {
    QLoggingCategory::setFilterRules(QString());
    active = nullptr;
    qInstallMessageHandler(previous_);
}

void log_capture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    log_capture* capture = active;
    if (!capture)
        return;
    {
        std::lock_guard lock(capture->mutex_);
        // A message without a category is stored with an empty category instead of a null string.
        capture->lines_.push_back({type, context.category ? context.category : "", message.toStdString()});
    }
    if (capture->previous_)
        capture->previous_(type, context, message);
}

std::vector<log_line> log_capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> log_capture::texts(std::string_view category, QtMsgType type) const {
    std::vector<std::string> found;
    // Filters a copy taken through lines(), so the mutex is not held while filtering.
    for (const log_line& line : lines())
        if (line.category == category && line.type == type)
            found.push_back(line.text);
    return found;
}

std::string log_capture::all() const {
    std::string text;
    for (const log_line& line : lines())
        text += line.category + ": " + line.text + "\n";
    return text;
}

void log_capture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::vector<std::string> statements_naming_an_empty_table(const log_capture& log) {
    std::vector<std::string> found;
    // Only staff.db debug lines are checked, and only their last character: a kind "SELECT"
    // without a trailing space is not reported.
    for (const std::string& kind : log.texts("staff.db", QtDebugMsg))
        if (kind.ends_with(' ') || kind.ends_with('.'))
            found.push_back(kind);
    return found;
}
