#include "platform/secret_store.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

struct job_outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Runs the job and waits for it, at most `timeout`. The job deletes itself once it has
// finished, also when we stopped waiting for it before: its signal then reaches nobody.
job_outcome run_job(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    job_outcome outcome;
    QString job_error;
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never a secret in a plain file
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        job_error = done->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome.finished)
        loop.exec();
    // No secret store is an everyday case (only the user name is then remembered): debug.
    if (!outcome.finished)
        qCDebug(log_platform, "the secret store did not answer within %lld ms", static_cast<long long>(timeout.count()));
    else if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        qCDebug(log_platform, "the secret store failed: %s", qUtf8Printable(job_error));
    return outcome;
}

bool can_run_jobs() {
    return QCoreApplication::instance() != nullptr;
}

}  // namespace

bool store_secret(const std::string& key, const std::string& value,
                  std::chrono::milliseconds timeout) {
    if (!can_run_jobs())
        return false;
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(QString::fromStdString(key));
    job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    job_outcome outcome = run_job(job, timeout);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

secret_lookup read_secret(const std::string& key, std::chrono::milliseconds timeout) {
    if (!can_run_jobs())
        return {};
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(QString::fromStdString(key));
    job_outcome outcome = run_job(job, timeout);
    if (!outcome.finished)
        return {};
    if (outcome.error == QKeychain::NoError)
        return {secret_status::found, outcome.data.toStdString()};
    if (outcome.error == QKeychain::EntryNotFound)
        return {secret_status::not_found, {}};
    return {};
}

bool delete_secret(const std::string& key, std::chrono::milliseconds timeout) {
    if (!can_run_jobs())
        return false;
    auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(secret_store_service));
    job->setKey(QString::fromStdString(key));
    job_outcome outcome = run_job(job, timeout);
    return outcome.finished &&
           (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}
