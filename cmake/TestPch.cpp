// The translation unit that makes the precompiled header the test binaries share
// (cmake/ProjectOptions.cmake, _zorvel_test_pch).
