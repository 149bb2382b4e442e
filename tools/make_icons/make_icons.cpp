// Scales the 32 × 32 program icon to the sizes a desktop's icon theme
// wants, keeping its pixel-art look: make_icons ICON OUTPUT_FOLDER
// writes OUTPUT_FOLDER/<n>x<n>/pakuro.png for each size.

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: make_icons ICON OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2").arg(output).arg(size);
        QDir().mkpath(folder);
        const QImage scaled = icon.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(size, size, Qt::IgnoreAspectRatio,
                                          size % 32 == 0 ? Qt::FastTransformation : Qt::SmoothTransformation);
        if (!scaled.save(folder + QStringLiteral("/pakuro.png"))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
