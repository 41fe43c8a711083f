#pragma once

#include <vector>

namespace stk
{
class DSPHost;

// Base of the DSP objects that depend on their instance's sample rate.
class DSPClient
{
public:
    virtual ~DSPClient() = default;
    virtual void sampleRateChanged (double newRate, double oldRate) {}
};

// Per-instance sample-rate holder. Clients read the rate when they compute their
// coefficients; two plug-in instances never share a host.
class DSPHost
{
public:
    DSPHost() = default;

    // Ignored when not above 0 or unchanged; otherwise stores the rate and tells every
    // registered client the new and the old rate, in registration order.
    void setSampleRate (double newRate);

    double getSampleRate() const noexcept { return sampleRate; }
    int getRateDivisor() const noexcept { return rateDivisor; }
    void setRateDivisor (int divisor) noexcept { rateDivisor = divisor > 0 ? divisor : 1; }

    // The rate clients compute with.
    double effectiveRate() const noexcept { return sampleRate / rateDivisor; }

    void addClient (DSPClient* client);
    void removeClient (DSPClient* client);

    double sampleRate = 44100.0;
    int rateDivisor = 1;

private:
    std::vector<DSPClient*> clients;
};
} // namespace stk
