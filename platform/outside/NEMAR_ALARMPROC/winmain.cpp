// The alarm process stand-in's entry point: one start, one action, no window.
#include "alarm_process.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    return nemar::alarmproc::RunAlarmProcess(commandLine);
}
