// A QGuiApplication for the tests that need fonts or paint devices.
//
// Suites derive from TGuiTest: the first suite that runs without an
// application makes one on the offscreen platform and its teardown destroys
// it again, so tests that check the behaviour without an application still
// find none.
#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QGuiApplication>

namespace tavlin::test {

class TGuiTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavlin_test";
    static char* argv[] = {name, nullptr};
    App() = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { App().reset(); }

private:
  static std::unique_ptr<QGuiApplication>& App() {
    static std::unique_ptr<QGuiApplication> app;
    return app;
  }
};

}  // namespace tavlin::test
