// winreg.h: the registry (folder: platform/registry).
#pragma once

#include <windef.h>
