// Shared pieces of the style tests: a fresh font manager whose factory
// counts (and on request refuses) creations, a scripted style combo box,
// captured diagnostics and text written to an export stream.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "persist/byte_stream.h"
#include "persist/errors.h"
#include "persist/object_stream.h"
#include "styles/font_manager.h"
#include "styles/style_list.h"

namespace tavlin::test {

class TStylesTest : public TGuiTest {
protected:
  void SetUp() override {
    FontManager.Create([this](const TLogFont& logFont) -> std::unique_ptr<TFontSpec> {
      Requested.push_back(logFont);
      if (RefuseFonts) return nullptr;
      return CreatePlatformFont(logFont);
    });
    Diagnostics().clear();
    SetDiagnosticHook([](const std::string& text) { Diagnostics().push_back(text); });
  }
  void TearDown() override {
    SetDiagnosticHook(nullptr);
    FontManager.Free();
  }

  static std::vector<std::string>& Diagnostics() {
    static std::vector<std::string> texts;
    return texts;
  }

  // Every record the font factory was asked for, refused or not.
  std::vector<TLogFont> Requested;
  bool RefuseFonts = false;
};

class TScriptedCombo : public TStyleComboBox {
public:
  void Clear() override {
    Items.clear();
    Selected = -1;
  }
  void AddItem(const std::string& text) override { Items.push_back(text); }
  void SelectIndex(int index) override { Selected = index; }
  std::string SelectedText() const override {
    return Selected >= 0 && Selected < static_cast<int>(Items.size()) ? Items[Selected] : std::string();
  }
  void Select(const std::string& text) {
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (Items[i] == text) Selected = static_cast<int>(i);
  }

  std::vector<std::string> Items;
  int Selected = -1;
};

}  // namespace tavlin::test
