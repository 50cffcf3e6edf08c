// Test fixtures for code that needs a device (folder: platform/testing).
#pragma once
