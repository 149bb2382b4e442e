#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

// Runs pakuro-transfer to its end under a locale (English by default).
struct CommandResult {
    int exitCode;   // -1 when it did not end or was killed
    QString output; // standard output
    QString errors; // standard error
};

// Waits for a started process to end (a minute at most) and takes what it said.
inline CommandResult resultOf(QProcess &process)
{
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, "did not end"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The same with variables of its environment set (name, value), in English.
inline CommandResult transferWith(const QList<std::pair<QString, QString>> &variables, const QStringList &arguments,
                                  const QString &locale = "C.UTF-8")
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.remove("LANGUAGE");
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(PAKURO_TRANSFER, arguments);
    return resultOf(process);
}

inline CommandResult transfer(const QStringList &arguments, const QString &locale = "C.UTF-8")
{
    return transferWith({}, arguments, locale);
}
