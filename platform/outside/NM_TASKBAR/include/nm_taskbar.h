// The status strip library the programs link: it draws the bottom 32 rows (y 448..480) of the
// caller's window and keeps them current on its own timers (ids 2100..2199 of that window).
// Callers pass their window messages (all but WM_PAINT) through TaskBarWndProc and call
// TaskBarPaint from their WM_PAINT with the memory DC they drew into.
#pragma once

#include <windows.h>

bool TaskBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool TaskBarPaint(HDC target, HDC memory, const RECT* update);
bool TaskBarLoadSkinImageFromRegistry();
bool TaskBarLoadSkinImage(LPCWSTR themeFolder);
// Whether taps on the strip click.
void TaskBarSetButtonSound(bool on);
// The same from the user's setting (SOUND "Button Sound"; off when it is missing or 0).
void TaskBarSetButtonSound();
void TaskBarShow();
void TaskBarHide();
