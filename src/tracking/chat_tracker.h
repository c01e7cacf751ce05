#pragma once
// The ChatTracker: one tracking cycle per tick of the ProfileWindow's timer 时钟1 (every 100 ms).
// It runs on the GUI thread; a tick runs to its end before the next one starts.
void ChatTrackerTick();
