#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QLabel;

namespace pakuro {

// Reads the preview frames' pictures off the window's thread, so that a
// slow or large picture never holds up the window. Each frame gets the
// picture of the last entry asked for it: a request that has not started
// when a newer one for its frame comes is skipped, and the picture of one
// that was overtaken while decoding is dropped. At most two pictures are
// decoded at a time, so decodes that were given up cannot pile up in memory
// (each stays within picture_limits.h).
//
// Used from the window's thread only; the decodes run on a pool of its own.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    explicit PreviewLoader(QObject *parent = nullptr);
    // Waits for the decodes still running; their pictures are dropped.
    ~PreviewLoader() override;

    // Reads the file at path as a picture of size (device pixels) for frame.
    void request(QLabel *frame, const QString &path, const QSize &size);
    // Drops whatever is still to come for frame.
    void forget(QLabel *frame);
    // Whether any request has not yet been answered or dropped.
    bool busy() const { return outstanding_ > 0; }

signals:
    // The picture of the last request for frame; null when the file is no
    // picture that can be read.
    void loaded(QLabel *frame, const QImage &picture);
    // Every request has been answered or dropped.
    void idle();

private:
    using Generation = std::shared_ptr<std::atomic<quint64>>;
    Generation generationOf(QLabel *frame);
    void finish(QLabel *frame, quint64 generation, const QImage &picture);

    QThreadPool pool_;
    QHash<QLabel *, Generation> generations_; // the number of each frame's last request
    int outstanding_ = 0;
};

} // namespace pakuro
