#pragma once

#include "progress_sink.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>

namespace pakuro {

// The progress of a transfer as one line on a terminal, redrawn in place:
// a bar over the bytes, speed and time left, then a "checking" line while
// the copies are read back before sources are deleted. The line always fits
// the terminal's width. Silent when the stream is not a terminal.
class TerminalProgress : public ProgressSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // columns: the terminal's width, asked for at every redraw (it may change).
    TerminalProgress(std::FILE *stream, bool enabled, std::function<int()> columns,
                     Clock clock = std::chrono::steady_clock::now);
    // On stream when it is a terminal, at that terminal's width.
    explicit TerminalProgress(std::FILE *stream);

    // Sizes are needed only where anything is drawn at all (a terminal).
    bool wantsEntrySizes() const override { return enabled_; }
    void bytesToCopy(qint64 total, const QHash<QString, qint64> &sizes) override;
    void showBar() override;
    void setValue(float percent) override;
    void hideBar() override;
    void entryCopied(const QString &entryName, qint64 bytes) override;
    void entryDone(const EntryResult &result, const DestinationFolder &destinationFolder) override;
    void checkingCopies() override;

private:
    void draw(bool always);
    double secondsSinceStart() const;

    std::FILE *stream_;
    bool enabled_;
    std::function<int()> columns_;
    Clock clock_;
    QHash<QString, qint64> sizes_;
    qint64 totalBytes_ = 0;
    qint64 doneBytes_ = 0;
    qint64 copiedBytes_ = 0;
    bool visible_ = false;
    bool checking_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point checkingStart_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

} // namespace pakuro
