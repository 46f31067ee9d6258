// The headers that every test file reads.

// As the library's CMake package defines it.
#define GTEST_HAS_PTHREAD 1

#include <coroutine>
#include <filesystem>
#include <numbers>
#include <span>
#include <unordered_map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
