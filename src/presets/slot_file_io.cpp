/*
 * Wraps whole_file.h for slot files: reads are capped at kLargestSlotFile, and a read that fails
 * for a missing folder is reported as a missing file.
 */
#include "slot_file_io.h"

#include "program_error.h"
#include "whole_file.h"

namespace pakuro {
namespace {

constexpr qint64 kLargestSlotFile = 1 << 20;

} // namespace

QByteArray readSlotFile(const QString &path)
{
    try {
        return readWholeFile(path, kLargestSlotFile);
    } catch (const ProgramError &failure) {
        if (failure.number() != err::PathNotFound)
            throw;
        // Keeps the path, detail, system error and access; only the error number changes.
        throw ProgramError(err::FileNotFound, failure.path(), failure.detail())
            .withSystemError(failure.systemError(), failure.access());
    }
}

void writeSlotFile(const QString &path, const QByteArray &contents)
{
    replaceWholeFile(path, contents);
}

} // namespace pakuro
