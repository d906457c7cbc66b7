// The allocation probe of the engine tests, built into this test program too.
#include "tessel/tests/LargestAllocation.cpp"
