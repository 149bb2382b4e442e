#include "target_choice.h"

#include "name_match.h"
#include "native_name.h"
#include "program_error.h"

#include <limits>

namespace pakuro {
namespace {

// The renaming counter goes on past 32767, so that every file of a large
// card gets a number; only a number that an int cannot hold fails.
constexpr int kMaxCounter = std::numeric_limits<int>::max();

// A folder could answer "taken" for names its listing does not show
// (hidden ones, names made meanwhile by another program) but not for more
// than it holds, give or take what others add while the copy is named.
constexpr qsizetype kTakenMissesAllowance = 64;

} // namespace

TargetChooser::TargetChooser(const DestinationFolder &folder, const TransferSettings &settings, FileSystem &fs)
    : folder_(folder), settings_(settings), fs_(fs), lookups_(fs), pattern_(parseNamePattern(settings.namePattern))
{
}

std::variant<QString, EntryOutcome> TargetChooser::choose(const QString &fileName, const QString &source)
{
    const QString casedName = cased(fileName);
    if (isReserved(fileName) || isReserved(casedName))
        return EntryOutcome::AlreadyWritten;
    const QString &folder = folder_.path();
    if (!settings_.overwritesFiles()) {
        // Skip mode: any file of that name, case disregarded, is the target.
        if (!lookups_.find(folder, fileName, LookupScope::FilesOnly).isEmpty())
            return EntryOutcome::Skipped;
        if (!lookups_.find(folder, fileName, LookupScope::FilesAndFolders).isEmpty())
            return EntryOutcome::FolderInTheWay;
        return casedName;
    }
    const QString target = overwriteTarget(fileName, casedName);
    if (entryNamesHere_.contains(target) && target != fileName)
        return EntryOutcome::AlreadyWritten; // another picture of this very transfer
    if (lookups_.hasExactName(folder, target, LookupScope::FilesAndFolders) &&
        !lookups_.hasExactName(folder, target, LookupScope::FilesOnly))
        return EntryOutcome::FolderInTheWay;
    const auto sourceFile = fs_.identify(source);
    const auto targetFile = fs_.identify(pathOf(target));
    if (sourceFile && targetFile && sourceFile->sameFileAs(*targetFile))
        return EntryOutcome::SameFile;
    if (lookups_.hasExactName(folder, target, LookupScope::FilesOnly))
        listedTargets_.insert(target);
    return target;
}

// Overwrite mode: a file with exactly the name the copy gets is its
// target; otherwise one whose name differs only in case is replaced under
// its own name, so one file remains, not two.
QString TargetChooser::overwriteTarget(const QString &fileName, const QString &casedName)
{
    if (lookups_.hasExactName(folder_.path(), casedName, LookupScope::FilesOnly))
        return casedName;
    const QString existing = lookups_.find(folder_.path(), fileName, LookupScope::FilesOnly);
    return existing.isEmpty() ? casedName : existing;
}

QString TargetChooser::nextNumbered(const QString &fileName)
{
    for (;;) {
        const QString candidate = numberedCandidate(fileName);
        if (lookups_.find(folder_.path(), candidate, LookupScope::FilesOnly).isEmpty() && !isReserved(candidate)) {
            const QString target = cased(candidate);
            reserve(candidate);
            reserve(target);
            return target;
        }
        if (counter_ == kMaxCounter)
            throw ProgramError(err::Overflow, pathOf(candidate));
        ++counter_;
    }
}

QString TargetChooser::numberedAfterTaken(const QString &taken, const QString &fileName)
{
    reserve(taken);
    return nextNumbered(fileName);
}

bool TargetChooser::tooManyTaken(qsizetype misses)
{
    return misses > lookups_.listedCount(folder_.path()) + kTakenMissesAllowance;
}

bool TargetChooser::isReserved(const QString &name)
{
    return lookups_.wasNoted(folder_.path(), name);
}

void TargetChooser::reserve(const QString &name)
{
    if (!isReserved(name))
        lookups_.noteCreated(folder_.path(), name, EntryKind::File);
}

QString TargetChooser::numberedCandidate(const QString &fileName) const
{
    return pattern_.prefix + numberText(counter_, pattern_.width) + nameTail(fileName);
}

QString TargetChooser::cased(const QString &name) const
{
    return convertCase(name, settings_.writesUpperCase());
}

} // namespace pakuro
