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
#include "harness/test_folder.h"

namespace tavlin::test {

class TWidgetTest : public TAppTest<QApplication> {
public:
  // An empty folder of the test's own, named after prefix and the test.
  static std::filesystem::path FreshFolder(const std::string& prefix) { return FreshTestFolder(prefix); }
};

}  // namespace tavlin::test
