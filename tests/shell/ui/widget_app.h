// A QApplication for the window tests (widgets cannot live under a
// QGuiApplication alone): a suite that runs without an application makes
// one on the offscreen platform and its teardown destroys it again. Tests
// that write settings get a fresh folder of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>

namespace tavlin::test {

class TWidgetTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavlin_test";
    static char* argv[] = {name, nullptr};
    App() = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { App().reset(); }

  // An empty folder of the test's own, named after prefix and the test.
  static std::filesystem::path FreshFolder(const std::string& prefix) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }

private:
  static std::unique_ptr<QApplication>& App() {
    static std::unique_ptr<QApplication> app;
    return app;
  }
};

}  // namespace tavlin::test
