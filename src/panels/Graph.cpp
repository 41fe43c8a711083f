/*
 * Tracks a readout point through press, drag and release, calling readoutChanged at each step for
 * subclasses to react.
 */
#include "panels/Graph.h"

Graph::Graph (Source s) : source (std::move (s)) {}

Graph::~Graph() = default;

bool Graph::isShownInItsTree() const noexcept
{
    for (const auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return true;
}

void Graph::mouseDown (const juce::MouseEvent& event)
{
    if (! isShownInItsTree())
        return;

    const auto position = event.getEventRelativeTo (this).getPosition();
    if (! plotArea.contains (position))
        return;

    readoutActive = true;
    readoutPoint = position;
    readoutChanged();
}

void Graph::mouseDrag (const juce::MouseEvent& event)
{
    // Only the press has to fall inside plotArea; a drag may carry readoutPoint outside it.
    if (! readoutActive || ! isShownInItsTree())
        return;

    readoutPoint = event.getEventRelativeTo (this).getPosition();
    readoutChanged();
}

void Graph::mouseUp (const juce::MouseEvent&)
{
    // Visibility is not checked here, so a graph hidden during a drag still ends its readout.
    if (! readoutActive)
        return;

    readoutActive = false;
    readoutChanged();
}
