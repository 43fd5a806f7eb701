// A stand-in for the frame's document windows: each page is a plain widget
// that names its file, answers the menu queries it was given, and records
// the commands the frame sent it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "persist/file_name.h"
#include "shell/ui/document_set.h"

namespace tavlin::test {

class TFakeDocuments : public TDocumentSet {
public:
  struct TSent {
    std::string Path;
    // A TDocMenuItem, 100 + a TFileCommand, or 200 + 2 * a TToolControl
    // (+ 1 when the button is down).
    int Command;
    bool operator==(const TSent&) const = default;
  };

  QWidget* Open(std::unique_ptr<TFileNameObj> name) override {
    auto* page = new QWidget;
    page->setProperty("Path", QString::fromStdString(name->Path()));
    Opened.push_back(name->Path());
    return page;
  }
  std::string FileOf(QWidget& page) const override { return page.property("Path").toString().toStdString(); }
  TDocMenuQueries MenuQueries(QWidget&) const override { return Queries; }
  TToolBarInfo ToolBarInfo(QWidget&) const override { return Tools; }
  void Command(QWidget& page, TDocMenuItem item) override { Sent.push_back({FileOf(page), static_cast<int>(item)}); }
  void FileCommand(QWidget& page, TFileCommand command) override {
    Sent.push_back({FileOf(page), 100 + static_cast<int>(command)});
  }
  void ToolCommand(QWidget& page, TToolControl control, bool down) override {
    Sent.push_back({FileOf(page), 200 + static_cast<int>(control) * 2 + (down ? 1 : 0)});
  }
  void ApplyStyle(QWidget& page, const std::string& name) override { Applied.emplace_back(FileOf(page), name); }
  void ApplyFont(QWidget& page, const std::string& face) override { Applied.emplace_back(FileOf(page), face); }
  void ApplySize(QWidget& page, int points) override { Applied.emplace_back(FileOf(page), std::to_string(points)); }
  void EngineChanged(QWidget& page, int16_t engine, TEngineChange change, const TFileUseObj&) override {
    Engines.push_back({FileOf(page), engine * 10 + static_cast<int>(change)});
  }
  void AddUse(QWidget& page, QWidget& used) override { Uses.emplace_back(FileOf(page), FileOf(used)); }
  void ReloadUses(QWidget& page, int16_t fileId) override { Reloads.emplace_back(FileOf(page), fileId); }
  void UsesChanged(QWidget& page, bool added, int16_t usingFile) override {
    Reloads.emplace_back(FileOf(page), added ? usingFile : -usingFile);
  }
  std::vector<std::string> StyleNames(QWidget&) const override { return {"_Base", "Normal"}; }

  TDocMenuQueries Queries;
  TToolBarInfo Tools;
  std::vector<std::string> Opened;
  std::vector<TSent> Sent;
  std::vector<std::pair<std::string, int16_t>> Reloads;
  // Engine changes: the engine's number * 10 + the TEngineChange.
  std::vector<TSent> Engines;
  // (using file, used file)
  std::vector<std::pair<std::string, std::string>> Uses;
  // What the tool bar's boxes applied (sizes as text).
  std::vector<std::pair<std::string, std::string>> Applied;
};

}  // namespace tavlin::test
