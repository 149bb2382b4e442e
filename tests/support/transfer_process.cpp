/*
 * Runs pakuro-transfer as a child process with stdout and stderr merged, either at once or paused
 * under a shell so that its process id is known before it does any work. Tests then resume it,
 * wait for it or kill it, and read its exit and output; the destructor kills whatever still runs.
 */
#include "transfer_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

bool isStopped(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state is the field after the name, which is in parentheses and may itself hold ')',
    // hence the last one, then one space; a process that is gone reads as not stopped.
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName > 0 && text.mid(afterName + 2, 1) == "T";
}

} // namespace

QString TransferProcess::program()
{
    return PAKURO_TRANSFER;
}

TransferProcess::TransferProcess(const QStringList &arguments, Start start)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    if (start == Start::Now) {
        process_.start(program(), arguments);
    } else {
        // The shell stops itself and, once resumed, becomes the transfer
        // under the same process id: the id is known before any work starts.
        process_.start("/bin/sh", QStringList{"-c", "kill -STOP $$ && exec \"$0\" \"$@\"", program()} + arguments);
    }
    if (!process_.waitForStarted())
        return;
    pid_ = process_.processId();
    // Polls for up to 10 s until the shell has stopped itself: a SIGCONT sent from resume() before
    // the SIGSTOP lands would be lost and leave the process stopped.
    if (start == Start::Paused) {
        QElapsedTimer clock;
        clock.start();
        while (!isStopped(pid_) && clock.elapsed() < 10000)
            QThread::msleep(1);
    }
}

TransferProcess::~TransferProcess()
{
    kill();
}

void TransferProcess::resume()
{
    // pid_ is 0 when the start failed, and kill() with 0 would signal the test's whole process
    // group.
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGCONT);
}

bool TransferProcess::waitForExit(int timeoutMs)
{
    // waitForFinished reports false for a process that has already ended, hence the state check
    // first.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

void TransferProcess::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waits so that the QProcess is not destroyed with its child still running.
    process_.waitForFinished(10000);
}

bool TransferProcess::exitedNormally() const
{
    // A process ended by kill() counts as a crash exit, so this is false after it.
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit;
}

int TransferProcess::exitCode() const
{
    return process_.exitCode();
}

QString TransferProcess::output()
{
    // readAll empties the buffer, so earlier output is kept in output_ across calls.
    output_ += QString::fromUtf8(process_.readAll());
    return output_.trimmed();
}
