#pragma once

#include <QDateTime>

namespace quorvel {

// The time of day and a clock that does not start again at midnight.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, local time, at the clock's full resolution.
    virtual double secondsSinceMidnight() = 0;
    // Seconds on a steady clock (arbitrary origin), for waits.
    virtual double steadySeconds() = 0;
    // The local date and time.
    virtual QDateTime localNow() { return QDateTime::currentDateTime(); }
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() override;
    double steadySeconds() override;
};

// A uniform generator in [0, 1) that is re-seeded from the time of day before use.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(double secondsSinceMidnight) = 0;
    virtual double next() = 0; // in [0, 1)
};

class StdRandomSource final : public RandomSource {
public:
    void seed(double secondsSinceMidnight) override;
    double next() override;

private:
    unsigned long long mState = 0x9E3779B97F4A7C15ull;
};

} // namespace quorvel
