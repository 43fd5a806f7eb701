// Scripted stand-ins for the platform seams of support/.
//
// Each stand-in installs itself in its constructor and puts back the handler
// it replaced in its destructor, so stand-ins nest and a test leaves the
// seams as it found them. They record what the code asked and answer from a
// script; an answer that the code could not have got from the real platform
// (a button the box does not show) raises std::logic_error.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/clock.h"
#include "support/file_dialog.h"
#include "support/help_viewer.h"
#include "support/message_box.h"
#include "support/message_loop.h"

namespace tavlin::test {

class TNoCopy {
public:
  TNoCopy() = default;
  TNoCopy(const TNoCopy&) = delete;
  TNoCopy& operator=(const TNoCopy&) = delete;
};

// Records every message box and answers the queued buttons in turn; with
// the queue empty a box answers its default button.
class TScriptedMessages : TNoCopy {
public:
  TScriptedMessages();
  ~TScriptedMessages();

  void Answer(TMsgButton button) { Answers.push_back(button); }
  const std::vector<TMessage>& Messages() const { return Shown; }
  // The one message shown; raises unless exactly one was.
  const TMessage& Only() const;

private:
  TMsgButton Show(const TMessage& message);

  std::deque<TMsgButton> Answers;
  std::vector<TMessage> Shown;
  TMessageHandler Previous;
};

class TCountedBeeps : TNoCopy {
public:
  TCountedBeeps();
  ~TCountedBeeps();

  int Count() const { return Beeps; }

private:
  int Beeps = 0;
  TBeepHandler Previous;
};

// A clock that stands still unless told: `Advance` moves it, and a step
// moves it by that much after every reading.
class TScriptedClock : TNoCopy {
public:
  explicit TScriptedClock(int64_t start = 0);
  ~TScriptedClock();

  void Set(int64_t now) { Now = now; }
  void Advance(int64_t milliseconds) { Now += milliseconds; }
  void SetStep(int64_t milliseconds) { Step = milliseconds; }
  int64_t Readings() const { return ReadCount; }

private:
  int64_t Now;
  int64_t Step = 0;
  int64_t ReadCount = 0;
  TClock Previous;
};

// The message loop: counts its runs, runs an action in each (the events
// that the loop would deliver), and reports Escape on the runs it was
// pressed for.
class TScriptedYield : TNoCopy {
public:
  TScriptedYield();
  ~TScriptedYield();

  // The next run of the loop reports Escape.
  void PressEscape() { EscapePressed = true; }
  void WhenRun(std::function<void()> action) { Action = std::move(action); }
  int Runs() const { return RunCount; }

private:
  bool Run();

  bool EscapePressed = false;
  int RunCount = 0;
  std::function<void()> Action;
  TYieldFunction Previous;
};

class TRecordingHelp : TNoCopy {
public:
  TRecordingHelp();
  ~TRecordingHelp();

  const std::vector<THelpRequest>& Requests() const { return Shown; }

private:
  std::vector<THelpRequest> Shown;
  THelpViewer Previous;
};

// Records every file dialog and answers the queued choices in turn; with
// the queue empty a dialog is cancelled.
class TScriptedFileDialogs : TNoCopy {
public:
  TScriptedFileDialogs();
  ~TScriptedFileDialogs();

  void Choose(std::string path) { Answers.emplace_back(std::move(path)); }
  void Cancel() { Answers.emplace_back(std::nullopt); }
  const std::vector<TFileDialogRequest>& Requests() const { return Shown; }

private:
  std::deque<std::optional<std::string>> Answers;
  std::vector<TFileDialogRequest> Shown;
  TFileDialogHandler Previous;
};

}  // namespace tavlin::test
