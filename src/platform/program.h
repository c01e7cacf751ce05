#pragma once
// The process around the windows: the services the GUI thread needs from the start, the
// message loop, and the end of the program.

// COM (OLE) and the common controls for the calling (GUI) thread. Never undone: the process ends
// from inside a window's destruction.
void StartProgramServices();

// Dispatches the thread's messages until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Ends the process at once with `exitCode`: nothing of it runs on afterwards (no library detach
// code, no static destructors that could wait for a lock a worker thread holds).
[[noreturn]] void EndProgramNow(int exitCode);

// Runs `task` on the calling (GUI) thread every `periodMs`, from its message loop, for as long as
// the program runs.
void RepeatOnThisThread(unsigned periodMs, void (*task)());
