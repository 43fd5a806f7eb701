// The frame's document windows as the program has them: each page is a
// TDocumentWin over the frame's file manager, told to report its tool bar,
// menus, recent files and messages to the frame.
#pragma once

#include "shell/ui/document_set.h"

namespace tavlin {

class TAppWindow;
class TDocumentWin;

class TDocumentWindows : public TDocumentSet {
public:
  // frame outlives the set.
  explicit TDocumentWindows(TAppWindow& frame) : Frame(frame) {}

  QWidget* Open(std::unique_ptr<TFileNameObj> name) override;
  std::string FileOf(QWidget& page) const override;
  TDocMenuQueries MenuQueries(QWidget& page) const override;
  TToolBarInfo ToolBarInfo(QWidget& page) const override;
  void Command(QWidget& page, TDocMenuItem item) override;
  void FileCommand(QWidget& page, TFileCommand command) override;
  void ToolCommand(QWidget& page, TToolControl control, bool down) override;
  void ApplyStyle(QWidget& page, const std::string& name) override;
  void ApplyFont(QWidget& page, const std::string& face) override;
  void ApplySize(QWidget& page, int points) override;
  void EngineChanged(QWidget& page, int16_t engine, TEngineChange change, const TFileUseObj& file) override;
  void AddUse(QWidget& page, QWidget& used) override;
  void ReloadUses(QWidget& page, int16_t fileId) override;
  void UsesChanged(QWidget& page, bool added, int16_t usingFile) override;
  std::vector<std::string> StyleNames(QWidget& page) const override;

private:
  TAppWindow& Frame;
};

}  // namespace tavlin
