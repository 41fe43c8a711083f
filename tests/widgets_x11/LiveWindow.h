/*
 * Opens a real desktop window and feeds mouse events into its peer. Each helper converts a
 * component's local point to window coordinates, remembers it and sends it with a rising time
 * stamp.
 */
#pragma once

#include "widgets/WidgetTestUtils.h"

namespace k822test
{
// A window on the desktop, away from where the X server's own pointer rests.
struct LiveWindow
{
    explicit LiveWindow (int x = 100, int y = 100, int w = 400, int h = 300)
    {
        content.setBounds (x, y, w, h);
        content.setOpaque (true);
        content.addToDesktop (0);
        content.setVisible (true);
        pumpFor (50);
    }

    ~LiveWindow()
    {
        // Lets go of a button still held, at the last point used, while the peer exists to take
        // the event.
        release();
        content.removeFromDesktop();
    }

    // Valid only while the content is on the desktop; without a peer this would dereference null.
    juce::ComponentPeer& peer() { return *content.getPeer(); }

    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        time += 20;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    void moveTo (juce::Component& c, float x, float y) { send (pointIn (c, x, y), {}); }
    void press (juce::Component& c, float x, float y, juce::ModifierKeys extra = {})
    {
        // Moves there without a button first, so the component is under the mouse before the
        // press.
        send (pointIn (c, x, y), extra);
        send (pointIn (c, x, y), extra.withFlags (juce::ModifierKeys::leftButtonModifier));
    }
    void dragTo (juce::Component& c, float x, float y, juce::ModifierKeys extra = {})
    {
        send (pointIn (c, x, y), extra.withFlags (juce::ModifierKeys::leftButtonModifier));
    }
    // No button flag is added, which is what makes this event a release.
    void releaseAt (juce::Component& c, float x, float y, juce::ModifierKeys extra = {}) { send (pointIn (c, x, y), extra); }
    void release() { send (lastPoint, {}); }

    juce::Point<float> pointIn (juce::Component& c, float x, float y)
    {
        lastPoint = content.getLocalPoint (&c, juce::Point<float> (x, y));
        return lastPoint;
    }

    struct Content : juce::Component
    {
        // Fills everything, as an opaque component must.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } content;

    juce::int64 time = juce::Time::currentTimeMillis();
    juce::Point<float> lastPoint;
};
} // namespace k822test
