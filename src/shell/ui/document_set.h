// What the frame asks of its document windows, so that the frame's own
// commands (opening, finding, the menus, the file entries) stay apart from
// the windows they drive: the program installs TDocumentWindows, tests a
// stand-in of pages that record what they were told.
//
// Every page is the widget of one child window of the frame's area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/doc_menu_state.h"
#include "shell/tool_bar_state.h"

class QWidget;

namespace tavlin {

class TFileNameObj;
class TFileUseObj;

// What NotifyEngines tells the windows of an engine of a file.
enum class TEngineChange : uint8_t { Update = 0, Add = 1, Remove = 2 };

// The File menu's commands on the active document.
enum class TFileCommand : uint8_t {
  Save,
  SaveAs,
  Print,
  ExportRTF,
  ExportHTML,
  ExportText,
  ExportMetafile,
  ExportEngineInfo,
};

class TDocumentSet {
public:
  TDocumentSet() = default;
  TDocumentSet(const TDocumentSet&) = delete;
  TDocumentSet& operator=(const TDocumentSet&) = delete;
  virtual ~TDocumentSet() = default;

  // A new page showing the file of that name, which becomes the file
  // manager's current file; the frame makes it a child window.
  virtual QWidget* Open(std::unique_ptr<TFileNameObj> name) = 0;
  // The full path of the file the page shows.
  virtual std::string FileOf(QWidget& page) const = 0;
  virtual TDocMenuQueries MenuQueries(QWidget& page) const = 0;
  // What the page last gave the tool bar.
  virtual TToolBarInfo ToolBarInfo(QWidget& page) const = 0;
  virtual void Command(QWidget& page, TDocMenuItem item) = 0;
  virtual void FileCommand(QWidget& page, TFileCommand command) = 0;
  // A tool-bar button other than Open, Save and Print; down: the button's
  // state after the click.
  virtual void ToolCommand(QWidget& page, TToolControl control, bool down) = 0;
  // The tool bar's combo boxes.
  virtual void ApplyStyle(QWidget& page, const std::string& name) = 0;
  virtual void ApplyFont(QWidget& page, const std::string& face) = 0;
  virtual void ApplySize(QWidget& page, int points) = 0;
  // The engine (its name number) of file changed there.
  virtual void EngineChanged(QWidget& page, int16_t engine, TEngineChange change, const TFileUseObj& file) = 0;
  // The file of used joins the uses list of page's file.
  virtual void AddUse(QWidget& page, QWidget& used) = 0;
  // A loaded file changed what the page's document uses (its PathNumber).
  virtual void ReloadUses(QWidget& page, int16_t fileId) = 0;
  // A file was added to (or removed from) the uses list of the file with
  // that PathNumber.
  virtual void UsesChanged(QWidget& page, bool added, int16_t usingFile) = 0;
  // The names of the page's styles, for the tool bar's style box.
  virtual std::vector<std::string> StyleNames(QWidget& page) const = 0;
};

}  // namespace tavlin
