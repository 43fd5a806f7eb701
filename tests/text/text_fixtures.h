// Shared pieces of the text-layer tests: a fresh run with a current style
// sheet, captured diagnostics, records written and read back at a chosen
// file version (the byte pieces are the harness's), RTF pieces as text and
// painting on the fixed-metrics surface.
#pragma once

#include <cstdint>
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
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/text_run.h"

namespace tavlin::test {

// A display-object record: X, Y, anchor 0, layout flag, width 50, height 4.
inline TBytes DisplayRecord(uint16_t id, int32_t x, int32_t y) {
  TBytes bytes;
  Append(bytes, Int16(id));
  Append(bytes, Int32(x));
  Append(bytes, Int32(y));
  bytes.insert(bytes.end(), {0, 0});  // anchor, layout flag
  Append(bytes, Int16(50));
  Append(bytes, Int16(4));
  return bytes;
}

inline TBytes Stored(const TStreamObject& object) {
  return Written([&](TObjectStream& s) { s.Put(&object); });
}

class TTextTest : public TGuiTest {
protected:
  void SetUp() override {
    Run = std::make_unique<TTextRun>();
    Sheet = std::make_unique<TStyleList>();
    Diagnostics().clear();
    SetDiagnosticHook([](const std::string& text) { Diagnostics().push_back(text); });
  }
  void TearDown() override {
    SetDiagnosticHook(nullptr);
    Sheet.reset();
    Run.reset();
  }

  // Reads one object of the given file version with the fixture's sheet;
  // `rest` sees the stream afterwards, to check that the record was read to
  // its end.
  template <class T>
  std::unique_ptr<T> ReadAs(const TBytes& bytes, int16_t version,
                            const std::function<void(TObjectStream&)>& rest = nullptr) const {
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), TObjectStream::ReadMode);
    stream.Version = version;
    stream.Context.StyleSheet = Sheet.get();
    std::unique_ptr<T> object = stream.GetRequired<T>();
    if (rest) rest(stream);
    return object;
  }

  static std::vector<std::string>& Diagnostics() {
    static std::vector<std::string> texts;
    return texts;
  }

  // "_Control": Times New Roman, 9 points (a 32-unit em), a leading of 288
  // twips (51 units).
  TStyleObj* Control() const { return &Sheet->ControlStyle(); }

  std::unique_ptr<TTextRun> Run;
  std::unique_ptr<TStyleList> Sheet;
};

// A fixed-metrics surface drawing for the lifetime of the object.
class TFixedSurface {
public:
  TFixedSurface() { DC.BeginDraw(&Context); }
  ~TFixedSurface() { DC.EndDraw(); }
  TFixedSurface(const TFixedSurface&) = delete;
  TFixedSurface& operator=(const TFixedSurface&) = delete;

  const std::vector<std::string>& Log() const { return Context.Log; }

  TFixedMetricsContext Context;
  TDC DC{nullptr};
};

}  // namespace tavlin::test
