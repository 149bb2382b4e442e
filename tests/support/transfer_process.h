#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// pakuro-transfer run as its own process, as a user runs it.
class TransferProcess {
public:
    enum class Start { Now, Paused };
    TransferProcess(const QStringList &arguments, Start start = Start::Now);
    ~TransferProcess();

    bool started() const { return pid_ > 0; }
    qint64 pid() const { return pid_; }
    // Lets a process started paused run; it has done nothing before.
    void resume();
    bool waitForExit(int timeoutMs);
    void kill();

    // Ended by itself (not killed), with this exit code.
    bool exitedNormally() const;
    int exitCode() const;
    QString output();

    static QString program();

private:
    QProcess process_;
    qint64 pid_ = 0;
    QString output_;
};
