#include "animation.h"

#include "avi_clip.h"

#include <QPainter>

#include <algorithm>

namespace pakuro {
namespace {

// Ready for painting: premultiplied pixels, the background (the colour of
// the first frame's top left pixel) made transparent.
void prepareForPainting(std::vector<QImage> &frames)
{
    const QRgb background = frames.front().pixel(0, 0);
    for (QImage &frame : frames) {
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < frame.height(); ++y) {
            auto *pixels = reinterpret_cast<QRgb *>(frame.scanLine(y));
            std::replace(pixels, pixels + frame.width(), background, QRgb(0));
        }
    }
}

} // namespace

Animation::Animation(QWidget *parent) : QWidget(parent)
{
    connect(&timer_, &QTimer::timeout, this, &Animation::showNextFrame);
}

bool Animation::open(const QString &path)
{
    close();
    std::optional<AviClip> clip = loadAviClip(path);
    if (!clip)
        return false;
    frames_ = std::move(clip->frames);
    prepareForPainting(frames_);
    timer_.setInterval(clip->frameIntervalMs);
    if (autoPlay_)
        play();
    update();
    return true;
}

void Animation::close()
{
    stop();
    frames_.clear();
    current_ = 0;
    update();
}

void Animation::play()
{
    // A single frame is a still picture: nothing to advance.
    if (frames_.size() > 1)
        timer_.start();
}

void Animation::stop()
{
    timer_.stop();
}

void Animation::showNextFrame()
{
    current_ = (current_ + 1) % int(frames_.size());
    update();
}

void Animation::paintEvent(QPaintEvent *)
{
    if (frames_.empty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, frames_[size_t(current_)]);
}

} // namespace pakuro
