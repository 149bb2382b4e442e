#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh temporary folder per test with small helpers to lay out and read
// back files. Paths given are relative to the folder.
class TempTree {
public:
    TempTree();

    QString path(const QString &relative = {}) const;   // absolute, no final separator for ""
    QString folder(const QString &relative = {}) const; // absolute, with a final separator

    void write(const QString &relative, const QByteArray &content) const;
    void makeFolder(const QString &relative) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    // Every entry of a folder, hidden ones included, sorted.
    QStringList entries(const QString &relative = {}) const;

private:
    QTemporaryDir dir_;
};

// Deterministic content of a given size, different per seed.
QByteArray patternBytes(qsizetype size, int seed);
