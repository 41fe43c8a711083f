#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// [any thread, usually the message thread] writes, [audio thread] reads: a fixed list of
// values, every entry stored and loaded whole. Reads past the end give the fallback value.
template <typename T, int N>
class AtomicArray
{
public:
    explicit AtomicArray (T initial = T {}) noexcept
    {
        for (auto& v : values)
            v.store (initial);
    }

    template <typename Source>
    explicit AtomicArray (const Source (&initial)[N]) noexcept
    {
        for (int i = 0; i < N; ++i)
            values[(size_t) i].store ((T) initial[i]);
    }

    static constexpr int size() noexcept { return N; }

    T get (int index, T fallback = T {}) const noexcept
    {
        return index >= 0 && index < N ? values[(size_t) index].load() : fallback;
    }

    void set (int index, T value) noexcept
    {
        if (index >= 0 && index < N)
            values[(size_t) index].store (value);
    }

    T exchange (int index, T value) noexcept
    {
        return index >= 0 && index < N ? values[(size_t) index].exchange (value) : T {};
    }

    std::atomic<T>& operator[] (std::size_t index) noexcept { return values[index]; }
    T operator[] (std::size_t index) const noexcept { return values[index].load(); }

private:
    std::array<std::atomic<T>, (size_t) N> values;
};
