// Repeatable random choices, with a liking for the numbers at which arithmetic goes wrong.
#pragma once

#include "support/Files.h"

#include <climits>
#include <initializer_list>
#include <random>

/// Uses the generator's raw output alone, which is the same in every standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : m_generator(seed) {}

    long Below(long limit) { return m_generator() % limit; }
    long Between(long low, long high) { return low + Below(high - low + 1); }
    bool OneIn(long times) { return Below(times) == 0; }

    template <class Value>
    Value Pick(std::initializer_list<Value> values)
    {
        return values.begin()[Below(values.size())];
    }
    template <class Values>
    const auto& Pick(const Values& values)
    {
        return values[Below(std::size(values))];
    }

    /// At or next to a limit of some type, of either sign.
    long Extreme()
    {
        const unsigned long power = 1ul << Pick({0, 7, 8, 15, 16, 24, 27, 28, 29, 30, 31, 31, 31});
        const unsigned long value = power + Between(-1, 1);
        return OneIn(4) ? 0 - value : value;
    }

    /// Mostly a plausible flag, time, position, width or rate.
    long Number()
    {
        switch (Below(10)) {
        case 0:
        case 1:
            return Extreme();
        case 2:
            return OneIn(3) ? m_generator() : Pick({8, 16, 999, 1000, 6000, 8000, 16000, 22050, 44100});
        case 3:
        case 4:
            return Between(-1, 2);
        default:
            return Below(Pick({12, 120, 600, 6000}));
        }
    }

    Bytes Garbage(std::size_t size)
    {
        Bytes bytes(size);
        for (std::uint8_t& byte : bytes)
            byte = m_generator();
        return bytes;
    }

private:
    std::mt19937 m_generator;
};
