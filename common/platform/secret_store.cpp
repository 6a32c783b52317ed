#include "platform/secret_store.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct job_outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString error_text;
    QByteArray data;
};

// No secret store is an everyday case (only the user name is then remembered): debug.
void log_outcome(const job_outcome& outcome, std::chrono::milliseconds timeout) {
    if (!outcome.finished)
        qCDebug(log_platform, "the secret store did not answer within %lld ms",
                static_cast<long long>(timeout.count()));
    else if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        qCDebug(log_platform, "the secret store failed: %s", qUtf8Printable(outcome.error_text));
}

// Starts the job; `done` hears its outcome, or an unfinished one after `timeout`, once. The
// job deletes itself once it has finished, also when nobody listens any more.
void run_job(QKeychain::Job* job, QObject* context, std::chrono::milliseconds timeout,
             std::function<void(const job_outcome&)> done) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never a secret in a plain file
    // Both the job's answer and the time-out come on the GUI thread: no lock needed. The
    // first of them takes `done` out, so that what it holds goes as soon as it has run.
    auto pending = std::make_shared<std::function<void(const job_outcome&)>>(std::move(done));
    auto finish = [pending, timeout](const job_outcome& outcome) {
        if (!*pending)
            return;
        log_outcome(outcome, timeout);
        const std::function<void(const job_outcome&)> call = std::move(*pending);
        *pending = nullptr;
        call(outcome);
    };
    QObject::connect(job, &QKeychain::Job::finished, context, [finish](QKeychain::Job* ended) {
        job_outcome outcome;
        outcome.finished = true;
        outcome.error = ended->error();
        outcome.error_text = ended->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(ended))
            outcome.data = read->binaryData();
        finish(outcome);
    });
    QTimer::singleShot(timeout, context, [finish] { finish({}); });
    job->start();
}

bool can_run_jobs(QObject* context) {
    return QCoreApplication::instance() != nullptr && context != nullptr;
}

QString key_of(const std::string& key) {
    return QString::fromStdString(key);
}

}  // namespace

void store_secret(const std::string& key, const std::string& value, QObject* context,
                  std::function<void(bool kept)> then, std::chrono::milliseconds timeout) {
    if (!can_run_jobs(context)) {
        then(false);
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(key_of(key));
    job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    run_job(job, context, timeout, [then = std::move(then)](const job_outcome& outcome) {
        then(outcome.finished && outcome.error == QKeychain::NoError);
    });
}

void read_secret(const std::string& key, QObject* context, std::function<void(secret_lookup)> then,
                 std::chrono::milliseconds timeout) {
    if (!can_run_jobs(context)) {
        then({});
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(key_of(key));
    run_job(job, context, timeout, [then = std::move(then)](const job_outcome& outcome) {
        if (!outcome.finished)
            then({});
        else if (outcome.error == QKeychain::NoError)
            then({secret_status::found, outcome.data.toStdString()});
        else if (outcome.error == QKeychain::EntryNotFound)
            then({secret_status::not_found, {}});
        else
            then({});
    });
}

void delete_secret(const std::string& key, QObject* context, std::function<void(bool gone)> then,
                   std::chrono::milliseconds timeout) {
    if (!can_run_jobs(context)) {
        then(false);
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(key_of(key));
    run_job(job, context, timeout, [then = std::move(then)](const job_outcome& outcome) {
        then(outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound));
    });
}
