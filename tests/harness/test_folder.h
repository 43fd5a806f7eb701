// An empty folder of a test's own under the temporary folder. Tests of one
// name in two suites, and the same test of two builds, may run at once, so
// the name holds the suite, the test and the process.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace tavlin::test {

inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      prefix + test.test_suite_name() + "." + test.name() + "." + std::to_string(static_cast<long>(getpid()));
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace tavlin::test
