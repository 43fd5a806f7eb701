// A QApplication for the window tests (widgets cannot live under a
// QGuiApplication alone): a suite that runs without an application makes
// one on the offscreen platform and its teardown destroys it again. Tests
// that write settings get a fresh folder of their own.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>

#include "harness/gui_app.h"

namespace tavlin::test {

class TWidgetTest : public TAppTest<QApplication> {
public:
  // An empty folder of the test's own, named after prefix and the test.
  static std::filesystem::path FreshFolder(const std::string& prefix) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
};

}  // namespace tavlin::test
