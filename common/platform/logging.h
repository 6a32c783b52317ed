#pragma once
// The logging categories: one per layer of the core, one per program that logs on its own.
// Every failure is logged under its layer with its reason (the server's error, the file's or
// the system's reason), never a value of a record or a password.
//
// Messages go to standard error through Qt's handler. Warnings show by default, debug
// messages only when asked for, e.g. QT_LOGGING_RULES="staff.*.debug=true" or
// QT_LOGGING_RULES="staff.db.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(log_db)        // staff.db: the connection and its statements
Q_DECLARE_LOGGING_CATEGORY(log_records)   // staff.records: the tables the programs need
Q_DECLARE_LOGGING_CATEGORY(log_settings)  // staff.settings: data.ini and connection.ini
Q_DECLARE_LOGGING_CATEGORY(log_net)       // staff.net: HTTP exchanges, the profile service
Q_DECLARE_LOGGING_CATEGORY(log_office)    // staff.office: workbooks read and written
Q_DECLARE_LOGGING_CATEGORY(log_platform)  // staff.platform: workers, the secret store
Q_DECLARE_LOGGING_CATEGORY(log_signin)    // staff.signin: sign-in, registration, passwords
Q_DECLARE_LOGGING_CATEGORY(log_update)    // staff.update: the self-update
Q_DECLARE_LOGGING_CATEGORY(log_console)   // staff.console: the console's own commands
Q_DECLARE_LOGGING_CATEGORY(log_clockin)   // staff.clockin: the clock-in client

// How a program's messages look on standard error: time, category, level, text. Called by
// each program's main; QT_MESSAGE_PATTERN, when set, still takes precedence.
void use_program_log_format();
