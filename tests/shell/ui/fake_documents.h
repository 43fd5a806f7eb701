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
    int Command;  // a TDocMenuItem, or 100 + a TFileCommand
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
};

}  // namespace tavlin::test
