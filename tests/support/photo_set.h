#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <random>

// Photos with random content of their own (seeded, so a failure can be
// replayed), and what a folder holds of them after a fault.

using Photos = std::map<QString, QByteArray>; // name -> bytes

// Names like DSC0001.JPG onwards, each between minKiB and maxKiB.
Photos makePhotos(int count, std::mt19937 &random, int minKiB, int maxKiB, const QString &prefix = "DSC");
// The same names with other bytes (a second camera's card, an older copy).
Photos otherBytes(const Photos &photos, std::mt19937 &random, int minKiB, int maxKiB);

// Writes each photo into folder (which must exist), replacing what is there.
bool writePhotos(const QString &folder, const Photos &photos);
// Every visible regular file of folder with its bytes.
Photos readFiles(const QString &folder);
// Hidden files that the program writes before a copy gets its name.
QStringList partFiles(const QString &folder);

// Finds the file of files that holds exactly these bytes.
QString holderOf(const QByteArray &bytes, const Photos &files);
// Says what a file is when it is none of the known photos: zeros, a
// photo's beginning, or something else.
QString describeStranger(const QByteArray &bytes, const std::vector<const Photos *> &known);
