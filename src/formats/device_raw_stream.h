#pragma once

#include <libraw/libraw_datastream.h>

class QIODevice;

namespace pakuro {

// Lets LibRaw read a RAW file through an open, seekable QIODevice, so that
// only the parts it parses are read (a RAW file on a slow card is tens of
// megabytes) and a read error, such as a card pulled out, is a short read
// that LibRaw reports as a damaged file rather than a crash.
// The device stays owned by the caller and must outlive the stream.
class DeviceRawStream : public LibRaw_abstract_datastream {
public:
    explicit DeviceRawStream(QIODevice &device);

    int valid() override;
    int read(void *buffer, size_t size, size_t count) override;
    int seek(INT64 offset, int whence) override;
    INT64 tell() override;
    INT64 size() override;
    int get_char() override;
    char *gets(char *line, int capacity) override;
    int scanf_one(const char *format, void *value) override;
    int eof() override;
    void *make_jas_stream() override { return nullptr; } // only for RED cinema files

    // Whether a read came up short since the last call: LibRaw does not
    // check every read, and a preview cut short must not pass for whole.
    bool takeShortRead();

private:
    QIODevice &device_;
    bool shortRead_ = false;
};

} // namespace pakuro
