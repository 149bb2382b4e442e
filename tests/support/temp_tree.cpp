/*
 * Gives each test its own temporary folder, with helpers that lay out, read back and list files by
 * paths relative to it; every failure throws std::runtime_error so that the test stops at once,
 * and patternBytes makes reproducible contents for such files.
 */
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

TempTree::TempTree()
{
    // Without the folder every later path would be meaningless, so construction itself fails.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

QString TempTree::path(const QString &relative) const
{
    return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
}

QString TempTree::folder(const QString &relative) const
{
    return path(relative) + QLatin1Char('/');
}

void TempTree::write(const QString &relative, const QByteArray &content) const
{
    const QString full = path(relative);
    // Missing parent folders are made first, so write("a/b/c.txt") works in an empty tree;
    // WriteOnly truncates a file already there.
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write test file");
}

void TempTree::makeFolder(const QString &relative) const
{
    QDir().mkpath(path(relative));
}

QByteArray TempTree::read(const QString &relative) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read test file: " + relative.toStdString());
    return file.readAll();
}

bool TempTree::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}

QStringList TempTree::entries(const QString &relative) const
{
    // Hidden and System add dot files and special files; the unsorted listing is sorted
    // afterwards, so the result does not depend on the file system's order.
    QStringList names =
        QDir(path(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.sort();
    return names;
}

QByteArray patternBytes(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A linear congruential step keeping only the top byte, whose bits vary more than the low
    // ones; the same size and seed always give the same bytes, and a shorter size gives a prefix
    // of a longer one.
    quint32 state = 2166136261u ^ quint32(seed);
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}
