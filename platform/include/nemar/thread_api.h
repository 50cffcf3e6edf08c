// Threads: CreateThread, priorities, exit codes, thread-local storage (folder: platform/kernel).
#pragma once

#include <windef.h>
