#include "widgets/SliderLinker.h"

SliderLinker::SliderLinker (juce::Component& ownerToUse, juce::Slider& first, juce::Slider& second)
    : owner (ownerToUse), firstSlider (&first), secondSlider (&second)
{
    second.addListener (this);
    first.addListener (this);
    first.addMouseListener (this, true);
    second.addMouseListener (this, true);
}

SliderLinker::~SliderLinker()
{
    for (auto* s : { firstSlider.getComponent(), secondSlider.getComponent() })
    {
        if (s != nullptr)
        {
            s->removeListener (this);
            s->removeMouseListener (this);
        }
    }
}

SliderLinker::Link SliderLinker::currentLink()
{
    const auto mods = juce::ModifierKeys::currentModifiers;

    if (! mods.isShiftDown() || mods.isCtrlDown())
        return Link::none;

    return mods.isAltDown() ? Link::parallel : Link::opposite;
}

void SliderLinker::takeStartValues()
{
    if (auto* s = firstSlider.getComponent())
        startValueFirst = s->getValue();

    if (auto* s = secondSlider.getComponent())
        startValueSecond = s->getValue();
}

void SliderLinker::mouseDown (const juce::MouseEvent&)
{
    const auto link = currentLink();

    if (link == Link::none)
        return;

    takeStartValues();

    // The values taken at the press stand: the drag's first value change must move the
    // partner, not take the start values again as a modifier change would.
    lastOpposite = link == Link::opposite;
    lastParallel = link == Link::parallel;
}

void SliderLinker::sliderValueChanged (juce::Slider* changed)
{
    const auto link = currentLink();
    const bool opposite = link == Link::opposite;
    const bool parallel = link == Link::parallel;

    // A modifier change mid-drag continues from where the sliders are now.
    if (opposite != lastOpposite || parallel != lastParallel)
        takeStartValues();

    lastOpposite = opposite;
    lastParallel = parallel;

    if (link == Link::none || changed == nullptr)
        return;

    auto* first = firstSlider.getComponent();
    auto* second = secondSlider.getComponent();

    if (first == nullptr || second == nullptr)
        return;

    juce::Slider* partner = nullptr;
    double delta = 0.0, partnerStart = 0.0;

    if (changed == first)
    {
        partner = second;
        delta = first->getValue() - startValueFirst;
        partnerStart = startValueSecond;
    }
    else if (changed == second)
    {
        partner = first;
        delta = second->getValue() - startValueSecond;
        partnerStart = startValueFirst;
    }
    else
    {
        return;
    }

    const auto changedStart = changed == first ? startValueFirst : startValueSecond;
    const auto sign = opposite ? -1.0 : 1.0;

    // The partner clamps and snaps. When it moved at all, its own notification comes back
    // here with the roles swapped and evens out the distances; when it could not move
    // (already at its end) no notification comes, so the distances are evened out here.
    // Either way both sliders end up the same distance from their start values.
    partner->setValue (partnerStart + sign * delta, notification);
    changed->setValue (changedStart + sign * (partner->getValue() - partnerStart), notification);
}
