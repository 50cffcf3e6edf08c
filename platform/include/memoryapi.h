// memoryapi.h: heap, local and virtual memory (folder: platform/kernel).
#pragma once

#include <windef.h>
