#include "mounted_volumes.h"

#include "native_name.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pakuro {
namespace {

// The name of the user the program runs as; the environment's $USER only
// when the system does not know the user.
QString userName()
{
    if (const passwd *user = ::getpwuid(::geteuid()); user && user->pw_name)
        return decodeName(QByteArray(user->pw_name));
    return qEnvironmentVariable("USER");
}

bool deviceOf(const QString &path, dev_t &device)
{
    struct stat info;
    if (::stat(encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    device = info.st_dev;
    return true;
}

// The names of the visible entries of folder, sorted; none when it cannot be read.
QStringList visibleNamesIn(const QString &folder)
{
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(encodeName(folder).constData()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.')
            names << decodeName(QByteArray(entry->d_name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QStringList removableVolumes()
{
    const QString user = userName();
    if (user.isEmpty())
        return {};
    return mountPointsIn({QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user});
}

QStringList mountPointsIn(const QStringList &folders)
{
    QStringList mounted;
    for (const QString &folder : folders) {
        dev_t parent;
        if (!deviceOf(folder, parent))
            continue;
        for (const QString &name : visibleNamesIn(folder)) {
            const QString path = folder + QLatin1Char('/') + name;
            // A file system of its own has a device of its own.
            dev_t device;
            if (deviceOf(path, device) && device != parent)
                mounted << path;
        }
    }
    return mounted;
}

} // namespace pakuro
