// Any bytes at all in a file the user previews: the picture loader must
// end without a crash, a hang or a read past the input, and either give no
// picture or one of exactly the frame's size. Whatever the first bytes
// say, every decoder (LibRaw, libheif, Qt's plug-ins) gets its turn, as
// the seeds lead the fuzzer to each.

#include "picture_loader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QSize kFrame(177, 141);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt finds its image plug-ins through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the decoders read libFuzzer's own buffer, whose end is guarded.
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    const QImage picture = pakuro::loadPicture(device, kFrame);
    if (!picture.isNull() && picture.size() != kFrame)
        std::abort();
    return 0;
}
