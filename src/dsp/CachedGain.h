#pragma once

// A gain worked out from one setting (a power of ten, say), kept until the setting
// changes, so blocks with unchanged settings pay nothing for it. Processing thread only.
template <typename Setting>
class CachedGain
{
public:
    template <typename Compute>
    double get (Setting setting, Compute&& compute) noexcept
    {
        if (! valid || ! (setting == lastSetting))
        {
            lastSetting = setting;
            gain = compute (setting);
            valid = true;
        }
        return gain;
    }

private:
    Setting lastSetting {};
    double gain = 1.0;
    bool valid = false;
};
