#pragma once
// One pass of the message pump: dispatch every message waiting in the thread's queue, no waiting.
void PumpMessagesOnce();

// The same pass, asking the queue first whether anything waits at all: under Wine a PeekMessage
// that finds the queue empty costs several times more than the question, and a scan of a large
// library folder makes one pass per file.
void PumpMessagesIfWaiting();

// Keeps dispatching messages for at least `milliseconds`, sleeping only while the queue is empty.
void PumpMessagesFor(unsigned milliseconds);
