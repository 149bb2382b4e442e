/*
 * Builds photo sets with seeded random content and reports where photo bytes ended up in a folder.
 * makePhotos chooses the names and has otherBytes fill them. Draws happen in the map's name order,
 * so the same seed gives the same bytes. readFiles, holderOf and describeStranger let a test name
 * each file it finds after a fault.
 */
#include "photo_set.h"

#include <QDir>
#include <QFile>

Photos makePhotos(int count, std::mt19937 &random, int minKiB, int maxKiB, const QString &prefix)
{
    Photos photos;
    for (int i = 1; i <= count; ++i)
        photos[QString("%1%2.JPG").arg(prefix).arg(i, 4, 10, QLatin1Char('0'))] = {};
    return otherBytes(photos, random, minKiB, maxKiB);
}

Photos otherBytes(const Photos &photos, std::mt19937 &random, int minKiB, int maxKiB)
{
    // The bounds are in bytes and both are inclusive: minKiB 1 and maxKiB 2 give sizes from 1024
    // to 2048.
    std::uniform_int_distribution<qsizetype> sizes(qsizetype(minKiB) << 10, qsizetype(maxKiB) << 10);
    Photos result;
    for (const auto &[name, unused] : photos) {
        QByteArray bytes(sizes(random), Qt::Uninitialized);
        // Each draw fills 4 bytes. For a 1030-byte photo, 257 words cover 1028 bytes, and the loop
        // below fills the last 2 bytes one at a time.
        for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
            const quint32 word = random();
            memcpy(bytes.data() + i, &word, 4);
        }
        for (qsizetype i = bytes.size() / 4 * 4; i < bytes.size(); ++i)
            bytes[i] = char(random());
        result[name] = bytes;
    }
    return result;
}

bool writePhotos(const QString &folder, const Photos &photos)
{
    for (const auto &[name, bytes] : photos) {
        QFile file(QDir(folder).filePath(name));
        // Returns at the first failure; files written before it stay on disk.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

Photos readFiles(const QString &folder)
{
    Photos files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        // An unreadable file still gets an entry, with placeholder bytes, so comparisons fail
        // visibly instead of the file silently missing.
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

QStringList partFiles(const QString &folder)
{
    // QDir::Hidden is needed because these names begin with a dot.
    return QDir(folder).entryList({".pakuro-*.part"}, QDir::Files | QDir::Hidden, QDir::Name);
}

QString holderOf(const QByteArray &bytes, const Photos &files)
{
    // Returns the first match in name order, or an empty name when no file matches.
    for (const auto &[name, content] : files) {
        if (content == bytes)
            return name;
    }
    return {};
}

QString describeStranger(const QByteArray &bytes, const std::vector<const Photos *> &known)
{
    // This check has to come first: every photo starts with empty bytes, so the prefix test below
    // would otherwise claim an empty file.
    if (bytes.isEmpty())
        return "is empty";
    if (bytes.count('\0') == bytes.size())
        return QString("holds %1 zero bytes").arg(bytes.size());
    for (const Photos *photos : known) {
        for (const auto &[name, content] : *photos) {
            if (content.startsWith(bytes))
                return QString("holds only the first %1 of %2 bytes of %3")
                    .arg(bytes.size())
                    .arg(content.size())
                    .arg(name);
            // Bytes identical to a photo's whole content were already caught by startsWith above.
            // This case is therefore the same length and the same first 4096 bytes, but a
            // difference further on.
            if (bytes.size() == content.size() && bytes.left(4096) == content.left(4096))
                return QString("holds %1 with damaged blocks").arg(name);
        }
    }
    return QString("holds %1 bytes that are no photo's").arg(bytes.size());
}
