#pragma once

#include <QtGlobal>

#include <cstddef>
#include <span>

namespace kestrin::bench {

// xoshiro256** seeded through splitmix64. Written out rather than taken from <random>:
// the standard distributions differ between library versions, and the same seed must
// give the same firm on every machine.
class Random {
public:
    // Each part of the firm draws from its own stream, so adding rows to one part does not
    // shift every value of the others.
    Random(quint64 seed, quint64 stream)
    {
        quint64 x = seed ^ (stream * 0x9E3779B97F4A7C15ull);
        for (quint64& s : m_state) {
            x += 0x9E3779B97F4A7C15ull;
            quint64 z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    quint64 next()
    {
        const quint64 result = rotl(m_state[1] * 5, 7) * 9;
        const quint64 t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [lo, hi], both ends included.
    qint64 between(qint64 lo, qint64 hi)
    {
        const quint64 span = quint64(hi - lo) + 1;
        return lo + qint64(next() % span); // the modulo bias is far below anything visible
    }

    bool chance(int percent) { return between(0, 99) < percent; }
    bool perMille(int perMille) { return between(0, 999) < perMille; }

    template <typename T> const T& pick(std::span<const T> items)
    {
        return items[size_t(between(0, qint64(items.size()) - 1))];
    }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 m_state[4];
};

} // namespace kestrin::bench
