#pragma once

// Small helpers for the window benchmarks: timing and medians.

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

inline double millisecondsFor(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs reference and measured alternately, rounds times each, after one
// warm-up of both, and returns their medians in milliseconds.
struct Medians {
    double reference;
    double measured;
};
inline Medians alternate(int rounds, const std::function<void()> &reference, const std::function<void()> &measured)
{
    reference();
    measured();
    std::vector<double> referenceTimes, measuredTimes;
    for (int i = 0; i < rounds; ++i) {
        referenceTimes.push_back(millisecondsFor(reference));
        measuredTimes.push_back(millisecondsFor(measured));
    }
    return {median(referenceTimes), median(measuredTimes)};
}
