#include "device_raw_stream.h"

#include <QIODevice>

#include <cctype>
#include <cstdio>
#include <utility>

namespace pakuro {

DeviceRawStream::DeviceRawStream(QIODevice &device) : device_(device) {}

int DeviceRawStream::valid()
{
    return device_.isReadable() && !device_.isSequential();
}

// As fread: the number of whole items read.
int DeviceRawStream::read(void *buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    const qint64 got = device_.read(static_cast<char *>(buffer), qint64(size * count));
    if (got < qint64(size * count))
        shortRead_ = true;
    return got > 0 ? int(size_t(got) / size) : 0;
}

// As fseek, except that a position past the end stops at the end: nothing
// lies there to read.
int DeviceRawStream::seek(INT64 offset, int whence)
{
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target += device_.pos();
    else if (whence == SEEK_END)
        target += device_.size();
    if (target < 0)
        return -1;
    return device_.seek(qMin(target, device_.size())) ? 0 : -1;
}

INT64 DeviceRawStream::tell()
{
    return device_.pos();
}

INT64 DeviceRawStream::size()
{
    return device_.size();
}

int DeviceRawStream::get_char()
{
    char c;
    return device_.getChar(&c) ? int(uchar(c)) : EOF;
}

// As fgets: at most capacity − 1 characters, up to and including a line end.
char *DeviceRawStream::gets(char *line, int capacity)
{
    if (capacity <= 0)
        return nullptr;
    const qint64 got = device_.readLine(line, capacity);
    return got > 0 ? line : nullptr;
}

// As fscanf with one conversion of a number: reads the next word and
// converts it, leaving the position after the word.
int DeviceRawStream::scanf_one(const char *format, void *value)
{
    char word[32] = {};
    int length = 0;
    char c = 0;
    bool got = false;
    while ((got = device_.getChar(&c)) && std::isspace(uchar(c))) {
    }
    if (!got)
        return EOF;
    do {
        word[length++] = c;
    } while (length < int(sizeof word) - 1 && device_.getChar(&c) && !std::isspace(uchar(c)));
    return std::sscanf(word, format, value);
}

bool DeviceRawStream::takeShortRead()
{
    return std::exchange(shortRead_, false);
}

int DeviceRawStream::eof()
{
    return device_.atEnd();
}

} // namespace pakuro
