#pragma once
// Window and process queries of the tracking cycle: the window under the pointer, the executable
// of its process, class names, titles and rectangles. Texts are code page 936.
#include <windows.h>

#include <string>

#include "common/program_state.h"

// The window under the pointer as WindowFromPoint gives it: possibly a child, never climbed.
HWND WindowUnderCursor();

// File name (no directory) of the executable of the process owning the window, from a process
// snapshot; empty when the window is null or no process matches.
std::string ProcessExeName(HWND window);

// At most 49 characters, as a 50-byte buffer holds them; empty for a null or closed window.
std::string WindowClassName(HWND window);

std::string WindowTitle(HWND window);

// First top-level window of the class whose title contains `titlePart`, ASCII case ignored on
// both sides and matches only on character boundaries; null when none does.
HWND FindTitledWindow(const std::string& className, const std::string& titlePart);

// left, top, width, height of the window rectangle; all zero when the window is null or closed.
WindowBox GetWindowBox(HWND window);

// True when the program runs under Wine (ntdll exports wine_get_version there).
bool IsRunningUnderWine();
