// synchapi.h: events, mutexes, semaphores, critical sections, waits and Sleep (folder: platform/kernel).
#pragma once

#include <windef.h>
