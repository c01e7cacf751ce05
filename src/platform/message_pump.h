#pragma once
// One pass of the message pump: dispatch every message waiting in the thread's queue, no waiting.
void PumpMessagesOnce();

// Keeps dispatching messages for at least `milliseconds`, sleeping only while the queue is empty.
void PumpMessagesFor(unsigned milliseconds);
