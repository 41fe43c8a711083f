/*
 * Passes sample-rate changes on to registered clients. The new rate is stored before the first
 * call, so a client that reads the host sees it.
 */
#include "dsp/DSPHost.h"

#include <algorithm>

namespace stk
{
void DSPHost::setSampleRate (double newRate)
{
    // Written as a negation so that NaN is rejected too.
    if (! (newRate > 0.0) || newRate == sampleRate)
        return;

    const double oldRate = sampleRate;
    sampleRate = newRate;

    for (auto* client : clients)
        client->sampleRateChanged (newRate, oldRate);
}

void DSPHost::addClient (DSPClient* client)
{
    if (client != nullptr && std::find (clients.begin(), clients.end(), client) == clients.end())
        clients.push_back (client);
}

void DSPHost::removeClient (DSPClient* client)
{
    clients.erase (std::remove (clients.begin(), clients.end(), client), clients.end());
}
} // namespace stk
