// The Qt application that commands which lay out or paint need for fonts
// and paint devices. Without a display it runs on the offscreen platform,
// so the command-line tool works on machines without one.
#pragma once

#include <memory>

#include <QGuiApplication>

namespace tavlin {

class TGuiSession {
public:
  TGuiSession();
  TGuiSession(const TGuiSession&) = delete;
  TGuiSession& operator=(const TGuiSession&) = delete;

private:
  // None when an application exists already (tests).
  std::unique_ptr<QGuiApplication> App;
};

}  // namespace tavlin
