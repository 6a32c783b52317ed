/*
 * Defines the logging categories that the header declares. Each shows warnings and worse unless
 * QT_LOGGING_RULES lowers its level, and one call sets how every line is laid out.
 */
#include "platform/logging.h"

// Warnings and worse by default; debug and info only through QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(log_db, "staff.db", QtWarningMsg)
Q_LOGGING_CATEGORY(log_records, "staff.records", QtWarningMsg)
Q_LOGGING_CATEGORY(log_settings, "staff.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(log_net, "staff.net", QtWarningMsg)
Q_LOGGING_CATEGORY(log_office, "staff.office", QtWarningMsg)
Q_LOGGING_CATEGORY(log_platform, "staff.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(log_signin, "staff.signin", QtWarningMsg)
Q_LOGGING_CATEGORY(log_update, "staff.update", QtWarningMsg)
Q_LOGGING_CATEGORY(log_console, "staff.console", QtWarningMsg)
Q_LOGGING_CATEGORY(log_clockin, "staff.clockin", QtWarningMsg)

void use_program_log_format() {
    // Only later messages take this pattern. Messages of Qt's default category come without the
    // category field.
    qSetMessagePattern(
        QStringLiteral("%{time yyyy-MM-dd hh:mm:ss} %{if-category}%{category} %{endif}%{type}: %{message}"));
}
