// Device fixtures: a fresh root per test and a devicehost serving it.
#include <nemar/testing.h>
