// A QGuiApplication for the tests that need fonts or paint devices.
//
// Suites derive from TGuiTest (the window tests from TAppTest<QApplication>,
// since widgets need one): the first suite that runs without an
// application makes one on the offscreen platform and its teardown destroys
// it again, so tests that check the behaviour without an application still
// find none.
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QGuiApplication>

namespace tavlin::test {

// TApp: QGuiApplication, or QApplication for the window tests.
template <class TApp>
class TAppTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavlin_test";
    static char* argv[] = {name, nullptr};
    App() = std::make_unique<TApp>(argc, argv);
  }
  static void TearDownTestSuite() { App().reset(); }

private:
  static std::unique_ptr<TApp>& App() {
    static std::unique_ptr<TApp> app;
    return app;
  }
};

using TGuiTest = TAppTest<QGuiApplication>;

}  // namespace tavlin::test
