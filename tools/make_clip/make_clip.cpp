// make_clip: draws the progress window's clip and writes it as an RLE8 AVI
// file, the form a Windows animation control plays.
//   make_clip OUTPUT.avi

#include "avi_writer.h"
#include "clip_art.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_clip OUTPUT.avi\n", stderr);
        return 2;
    }
    constexpr quint32 kMicrosecondsPerFrame = 70000;
    const QByteArray clip =
        pakuro::writeAvi(pakuro::drawWorkingClip(), pakuro::FrameCoding::Rle8, kMicrosecondsPerFrame);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(clip) != clip.size() || !file.commit()) {
        std::fprintf(stderr, "make_clip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
