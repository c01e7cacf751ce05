#pragma once
// Window handles for code that does not include the Windows headers: the same type as HWND
// (windows.h declares HWND as a pointer to the incomplete struct HWND__), so values pass between
// the two without casts.
struct HWND__;
using WindowHandle = HWND__*;
