#include "slot_file_io.h"

#include "whole_file.h"

namespace pakuro {
namespace {

constexpr qint64 kLargestSlotFile = 1 << 20;

} // namespace

QByteArray readSlotFile(const QString &path)
{
    return readWholeFile(path, kLargestSlotFile, QStringLiteral("設定ファイルとしては大きすぎます。"));
}

void writeSlotFile(const QString &path, const QByteArray &contents)
{
    replaceWholeFile(path, contents);
}

} // namespace pakuro
