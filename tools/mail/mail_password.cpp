#include "tools/mail/mail_password.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Pagelorn Quick Mail");

// Runs the job to its end; false when the keyring did not answer in time.
bool runJob(QKeychain::Job *job)
{
    // A plain-text file in place of a keyring is exactly what must not happen.
    job->setInsecureFallback(false);
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A keyring that would have to be unlocked first may wait for the user.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

namespace MailPassword {

Answer read(const QString &key, const QString &service)
{
    auto *job = new QKeychain::ReadPasswordJob(service.isEmpty() ? Service : service);
    job->setKey(key);
    Answer answer;
    if (runJob(job)) {
        if (job->error() == QKeychain::NoError) {
            answer = {State::Found, job->textData()};
        } else if (job->error() == QKeychain::EntryNotFound) {
            answer.state = State::NotFound;
        }
        job->deleteLater();
    } else {
        // Still running: it frees itself once it ends.
        job->setAutoDelete(true);
    }
    return answer;
}

bool store(const QString &key, const QString &password, const QString &service)
{
    auto *job = new QKeychain::WritePasswordJob(service.isEmpty() ? Service : service);
    job->setKey(key);
    job->setTextData(password);
    if (!runJob(job)) {
        job->setAutoDelete(true);
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    job->deleteLater();
    return ok;
}

void forget(const QString &key, const QString &service)
{
    auto *job = new QKeychain::DeletePasswordJob(service.isEmpty() ? Service : service);
    job->setKey(key);
    if (runJob(job))
        job->deleteLater();
    else
        job->setAutoDelete(true);
}

} // namespace MailPassword
