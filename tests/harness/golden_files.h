// Golden files: what the program makes, kept in a test's data folder
// (TAVLIN_TEST_DATA) and compared byte for byte.
//
// With the environment variable TAVLIN_REGENERATE_GOLDEN set to 1, the
// tests write what the program makes into the golden files instead of
// comparing; scripts/regenerate-golden does that for every test that keeps
// golden files (then review the diff).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <QtGlobal>

namespace tavlin::test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline bool RegeneratingGolden() {
  return qEnvironmentVariable("TAVLIN_REGENERATE_GOLDEN") == "1";
}

// Compares output with the golden file name, or writes it there when
// regenerating.
inline void ExpectGolden(const std::string& name, const std::string& output) {
  const std::string path = std::string(TAVLIN_TEST_DATA) + "/" + name;
  if (RegeneratingGolden()) {
    WriteFileText(path, output);
    return;
  }
  const std::string golden = ReadWholeFile(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing (TAVLIN_REGENERATE_GOLDEN=1 writes it)";
  EXPECT_EQ(output, golden) << "differs from " << path;
}

}  // namespace tavlin::test
