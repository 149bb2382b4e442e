/*
 * Codes one Indexed8 frame as RLE8. encodeRle8 walks rows bottom to top, separating them with
 * end-of-line codes and finishing with end-of-bitmap, and one RowEncoder per row appends that
 * row's codes to the shared output. Given a previous row, unchanged stretches of at least
 * kShortestSkip become pen moves, and an unchanged tail ends the row early. Changed stretches are
 * split into repeat runs of kShortestRun or more and literal blocks of mixed pixels, each capped
 * at kMaxCount.
 */
#include "avi_writer.h"

#include <algorithm>
#include <initializer_list>

namespace pakuro {
namespace {

// A count is one byte, so runs, literals and moves hold at most 255.
constexpr int kMaxCount = 255;
// A pen move costs four bytes: shorter unchanged stretches are coded again.
constexpr int kShortestSkip = 4;
// A literal needs at least 3 pixels, since 0 followed by 0, 1 or 2 is the row-end, frame-end and
// pen-move code.
constexpr int kShortestRun = 3;

void put(QByteArray &out, std::initializer_list<int> bytes)
{
    for (int byte : bytes)
        out.append(char(byte));
}

class RowEncoder {
public:
    RowEncoder(QByteArray &out, const uchar *row, const uchar *previousRow, int width)
        : out_(out), row_(row), previous_(previousRow), width_(width)
    {
    }

    void encode()
    {
        int x = 0;
        while (x < width_) {
            const int same = unchangedFrom(x);
            // No code is needed for an unchanged tail; the end-of-line code that follows leaves
            // those pixels as they were.
            if (x + same == width_)
                return; // the rest of the row stays as it is
            if (same >= kShortestSkip) {
                skip(same);
                x += same;
                continue;
            }
            // std::max makes the span take at least one pixel when nothing is unchanged; short
            // unchanged stretches inside the span are coded again.
            int end = x + std::max(same, 1);
            while (end < width_ && unchangedFrom(end) < kShortestSkip)
                ++end;
            codeSpan(x, end);
            x = end;
        }
    }

private:
    int unchangedFrom(int x) const
    {
        if (!previous_)
            return 0;
        int n = 0;
        while (x + n < width_ && row_[x + n] == previous_[x + n])
            ++n;
        return n;
    }

    int runFrom(int x, int end) const
    {
        int n = 1;
        while (x + n < end && n < kMaxCount && row_[x + n] == row_[x])
            ++n;
        return n;
    }

    void skip(int n)
    {
        // Long moves are split, so 300 pixels become a move of 255, then one of 45.
        for (; n > 0; n -= kMaxCount)
            put(out_, {0, 2, std::min(n, kMaxCount), 0});
    }

    void codeSpan(int x, int end)
    {
        while (x < end) {
            const int run = runFrom(x, end);
            // Runs of 3 or more are coded as repeats, as is any leftover of fewer than 3 pixels.
            if (run >= kShortestRun || end - x < kShortestRun) {
                put(out_, {run, row_[x]});
                x += run;
                continue;
            }
            int stop = x;
            // A literal gathers short runs until a run of 3 or more begins, without passing 255
            // pixels.
            while (stop < end && runFrom(stop, end) < kShortestRun && stop - x + runFrom(stop, end) <= kMaxCount)
                stop += runFrom(stop, end);
            const int n = stop - x;
            if (n < kShortestRun) { // too short for a literal: single pixels
                for (; x < stop; ++x)
                    put(out_, {1, row_[x]});
                continue;
            }
            put(out_, {0, n});
            out_.append(reinterpret_cast<const char *>(row_ + x), n);
            // Literal data is padded to an even length.
            if (n & 1)
                out_.append(char(0));
            x = stop;
        }
    }

    QByteArray &out_;
    const uchar *row_;
    const uchar *previous_;
    int width_;
};

} // namespace

QByteArray encodeRle8(const QImage &frame, const QImage *previous)
{
    QByteArray out;
    const int height = frame.height();
    for (int row = 0; row < height; ++row) {
        const int line = height - 1 - row;
        // End-of-line goes only between rows; the last row is ended by end-of-bitmap.
        if (row > 0)
            put(out, {0, 0});
        RowEncoder(out, frame.constScanLine(line), previous ? previous->constScanLine(line) : nullptr, frame.width())
            .encode();
    }
    put(out, {0, 1});
    return out;
}

} // namespace pakuro
