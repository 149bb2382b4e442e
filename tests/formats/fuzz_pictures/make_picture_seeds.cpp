// Writes the fuzzer's first inputs into the folder named on the command
// line: one small, sound picture per decoder, made here rather than taken
// from anywhere.

#include "dng_writer.h"
#include "heif_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Left half red and right half blue; for 32 by 16, columns 16 to 31 are blue.
QImage halves(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    return picture;
}

// Quality 50; when save fails, for example when no plug-in writes the format, the bytes stay empty
// and write() then counts the seed as failed.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 50);
    return bytes;
}

bool write(const QDir &folder, const QString &name, const QByteArray &content)
{
    QFile file(folder.filePath(name));
    // Empty content fails without creating a file, and a short write fails too.
    return !content.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A wrong argument count or a folder that cannot be made exits with 2.
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage small = halves(32, 16);
    bool ok = write(folder, QStringLiteral("preview.dng"),
                    makeDng({QSize(16, 16), encoded(small, "JPG"), small.size(), {}, 6}));
    // write comes before ok in each line, so every seed is attempted even after one has failed.
    ok = write(folder, QStringLiteral("plain.tif"), encoded(small, "TIFF")) && ok;
    ok = write(folder, QStringLiteral("plain.webp"), encoded(small, "WEBP")) && ok;
    ok = write(folder, QStringLiteral("plain.jpg"), encoded(small, "JPG")) && ok;
    // When encodeHeic gives nothing, the HEIC seed is only left out and the run does not fail.
    if (const auto heic = encodeHeic(halves(64, 32), 6))
        ok = write(folder, QStringLiteral("turned.heic"), *heic) && ok;
    else
        std::printf("make_picture_seeds: no HEVC encoder in this libheif; no HEIC seed\n");
    // Exits with 1 when any seed could not be written.
    return ok ? 0 : 1;
}
