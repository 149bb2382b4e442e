#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace pakuro {

// Plays a silent AVI clip (see avi_clip.h for what it reads), looping at
// the clip's frame rate, drawn at the top left corner at its own size.
// The background, the colour of the first frame's top left pixel, is
// drawn transparent, so the clip sits on the window's own colour.
class Animation : public QWidget {
    Q_OBJECT
public:
    explicit Animation(QWidget *parent = nullptr);

    // With automatic playing on, a clip plays from the moment it is opened.
    void setAutoPlay(bool on) { autoPlay_ = on; }

    // Opens a clip in place of the current one. A file that is missing,
    // unreadable or not a clip this player plays leaves the area empty and
    // returns false; no message is shown.
    bool open(const QString &path);
    // Stops and empties the area.
    void close();
    void play();
    void stop();

    bool isOpen() const { return !frames_.empty(); }
    bool isPlaying() const { return timer_.isActive(); }
    int frameCount() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    int frameInterval() const { return timer_.interval(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showNextFrame();

    std::vector<QImage> frames_;
    int current_ = 0;
    bool autoPlay_ = false;
    QTimer timer_;
};

} // namespace pakuro
