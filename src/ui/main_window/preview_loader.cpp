/*
 * Runs picture reads on a two-thread pool and hands results back to the window's thread through
 * queued calls. A per-frame counter, shared with the worker tasks, numbers the requests. A task
 * reads only if its number is still current, and finish() emits only if it still is. outstanding_
 * counts tasks whose answer has not yet come back.
 */
#include "preview_loader.h"

#include "file_reading.h"
#include "picture_loader.h"

#include <QIODevice>

namespace pakuro {

PreviewLoader::PreviewLoader(QObject *parent) : QObject(parent)
{
    pool_.setMaxThreadCount(2);
}

PreviewLoader::~PreviewLoader()
{
    // Advancing every counter makes tasks not yet begun skip their read; clear() drops those still
    // queued and waitForDone() waits out the rest.
    for (const Generation &generation : std::as_const(generations_))
        ++*generation;
    pool_.clear();
    pool_.waitForDone();
}

PreviewLoader::Generation PreviewLoader::generationOf(QLabel *frame)
{
    Generation &generation = generations_[frame];
    if (!generation)
        generation = std::make_shared<std::atomic<quint64>>(0);
    return generation;
}

void PreviewLoader::request(QLabel *frame, const QString &path, const QSize &size)
{
    const Generation generation = generationOf(frame);
    // The third request for a frame takes 3; a task still holding 2 then skips its read or has its
    // picture dropped.
    const quint64 mine = ++*generation;
    ++outstanding_;
    pool_.start([this, frame, generation, mine, path, size] {
        QImage picture;
        // Overtaken before it started: nothing to read.
        if (*generation == mine) {
            // Opened by its exact bytes: names that are not text preview too.
            if (const std::unique_ptr<QIODevice> file = openForReading(path))
                picture = loadPicture(*file, size);
        }
        QMetaObject::invokeMethod(
            this, [this, frame, mine, picture] { finish(frame, mine, picture); }, Qt::QueuedConnection);
    });
}

void PreviewLoader::forget(QLabel *frame)
{
    ++*generationOf(frame);
}

void PreviewLoader::finish(QLabel *frame, quint64 generation, const QImage &picture)
{
    --outstanding_;
    if (*generationOf(frame) == generation)
        emit loaded(frame, picture);
    if (outstanding_ == 0)
        emit idle();
}

} // namespace pakuro
