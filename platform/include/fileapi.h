// fileapi.h: files, folders, find and disk space on the device root (folder: platform/kernel).
#pragma once

#include <windef.h>
