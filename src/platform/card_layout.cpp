#include "card_layout.h"

#include "folder_listing.h"
#include "name_match.h"
#include "program_error.h"

#include <algorithm>

namespace pakuro {
namespace {

// A part of a card folder's path that stands for any camera folder.
const QString kCameraFolder = QStringLiteral("<camera>");

// The folders of a card whose files are read, below its root. Everything
// else that knows the layout (listing, entry names, counting what stays)
// goes by this one table.
const QList<QStringList> &cardFolders()
{
    static const QList<QStringList> folders = {
        {QStringLiteral("DCIM"), kCameraFolder},
        {QStringLiteral("MP_ROOT"), kCameraFolder},
        {QStringLiteral("PRIVATE"), QStringLiteral("M4ROOT"), QStringLiteral("CLIP")},
        {QStringLiteral("PRIVATE"), QStringLiteral("AVCHD"), QStringLiteral("BDMV"), QStringLiteral("STREAM")},
    };
    return folders;
}

bool sameName(const QString &name, const QString &expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

bool partMatches(const QString &part, const QString &pattern)
{
    return pattern == kCameraFolder ? isCameraFolderName(part) : sameName(part, pattern);
}

enum class Place {
    Outside,    // nothing of the card is read here
    OnTheWay,   // a folder on the way to card folders (PRIVATE, DCIM)
    CardFolder, // its files are the card's
};

// Where a folder, given by its path's parts below the root, lies.
Place placeOf(const QStringList &parts)
{
    Place place = Place::Outside;
    for (const QStringList &pattern : cardFolders()) {
        if (parts.size() > pattern.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < parts.size() && matches; ++i)
            matches = partMatches(parts[i], pattern[i]);
        if (!matches)
            continue;
        if (parts.size() == pattern.size())
            return Place::CardFolder;
        place = Place::OnTheWay;
    }
    return place;
}

bool isDcimName(const QString &name)
{
    return sameName(name, QStringLiteral("DCIM"));
}

bool holdsDcim(const std::vector<FolderEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry &entry) {
        return entry.kind == EntryKind::Folder && isDcimName(entry.name);
    });
}

QString withoutFinalSeparators(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The card's root, from the text of a folder that is known to be a card.
QString rootText(const QString &folder)
{
    const QString trimmed = withoutFinalSeparators(folder);
    const SplitPath split = splitPath(trimmed);
    if (!isDcimName(split.name))
        return trimmed;
    return split.folder.isEmpty() ? QStringLiteral(".") : split.folder;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

// Every card folder below the folder at path (parts below the root), in no
// particular order. Fails as reading a folder on the way fails.
void collectCardFolders(FileSystem &fs, const QString &path, const QStringList &parts, QStringList &found)
{
    for (const FolderEntry &entry : fs.readFolder(path)) {
        if (entry.kind != EntryKind::Folder || entry.hidden())
            continue;
        const QStringList below = parts + QStringList{entry.name};
        switch (placeOf(below)) {
        case Place::Outside: break;
        case Place::OnTheWay: collectCardFolders(fs, joined(path, entry.name), below, found); break;
        case Place::CardFolder: found << below.join(QLatin1Char('/')); break;
        }
    }
}

// Cards are shallow (PRIVATE/AVCHD/BDMV/STREAM is the deepest folder
// read); the limit also keeps short a walk that links into a folder above
// would make endless.
constexpr int kDeepestWalk = 8;

int countOutside(FileSystem &fs, const QString &path, const QStringList &parts)
{
    std::vector<FolderEntry> entries;
    try {
        entries = fs.readFolder(path);
    } catch (const ProgramError &) {
        return 0;
    }
    const bool readHere = placeOf(parts) == Place::CardFolder;
    int count = 0;
    for (const FolderEntry &entry : entries) {
        if (entry.hidden())
            continue;
        if (entry.kind == EntryKind::File && !readHere) {
            ++count;
        } else if (entry.kind == EntryKind::Folder && parts.size() < kDeepestWalk &&
                   !(parts.isEmpty() && entry.name == QLatin1String("System Volume Information"))) {
            count += countOutside(fs, joined(path, entry.name), parts + QStringList{entry.name});
        }
    }
    return count;
}

} // namespace

bool isCameraFolderName(const QString &name)
{
    if (name.size() != 8 || name.at(0) < QLatin1Char('1'))
        return false;
    for (qsizetype i = 0; i < 8; ++i) {
        const QChar c = name.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter =
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (i < 3 ? !digit : !(digit || letter || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

std::optional<QString> cardRootOf(FileSystem &fs, const QString &folder)
{
    const QString trimmed = withoutFinalSeparators(folder);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const QString root = rootText(trimmed); root != trimmed)
        return root;
    try {
        if (holdsDcim(fs.readFolder(trimmed)))
            return trimmed;
    } catch (const ProgramError &) {
    }
    return std::nullopt;
}

// A folder's entries once the sources that a killed transfer left held in
// it are back under their names: the list shows them again, and the next
// transfer finishes what the killed one began.
std::vector<FolderEntry> readSourceFolder(FileSystem &fs, const QString &folder)
{
    std::vector<FolderEntry> entries = fs.readFolder(folder);
    if (fs.putBackHeldSources(withoutFinalSeparators(folder), entries))
        entries = fs.readFolder(folder);
    return entries;
}

QStringList listCardFiles(FileSystem &fs, const QString &root)
{
    QStringList folders;
    collectCardFolders(fs, root, {}, folders);
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        const QString foldedA = foldedName(a);
        const QString foldedB = foldedName(b);
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    QStringList entries;
    for (const QString &folder : folders) {
        for (const QString &name : visibleFilesOf(readSourceFolder(fs, joined(root, folder))))
            entries << folder + QLatin1Char('/') + name;
    }
    return entries;
}

QStringList listSourceFiles(FileSystem &fs, const QString &folder)
{
    const QString trimmed = withoutFinalSeparators(folder);
    // A folder is read once: a folder of thousands of photos that is no
    // card costs no more than before.
    std::vector<FolderEntry> entries = readSourceFolder(fs, folder);
    if (const QString root = rootText(trimmed); root != trimmed)
        return listCardFiles(fs, root); // a DCIM folder, there itself
    if (holdsDcim(entries))
        return listCardFiles(fs, trimmed);
    return visibleFilesOf(std::move(entries));
}

bool isCardEntryName(const QString &entryName)
{
    QStringList parts = entryName.split(QLatin1Char('/'));
    if (parts.size() < 2 || !isPlainFileName(parts.takeLast()))
        return false;
    return placeOf(parts) == Place::CardFolder;
}

QString sourcePathOf(const QString &folder, const QString &entryName)
{
    if (isPlainFileName(entryName))
        return joined(folder, entryName);
    if (!isCardEntryName(entryName))
        return {};
    return joined(rootText(folder), entryName);
}

QString shownEntryName(const QString &entryName)
{
    const qsizetype cut = entryName.indexOf(QLatin1Char('/'));
    if (cut < 0 || !isDcimName(entryName.left(cut)) || !isCardEntryName(entryName))
        return entryName;
    return entryName.mid(cut + 1);
}

int countFilesOutsideCardFolders(FileSystem &fs, const QString &root)
{
    return countOutside(fs, root, {});
}

} // namespace pakuro
