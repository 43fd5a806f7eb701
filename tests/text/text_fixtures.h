// Shared pieces of the text-layer tests: a fresh run with a current style
// sheet, captured diagnostics, records written and read back at a chosen
// file version, little-endian byte builders for fixtures, RTF pieces as
// text and painting on the fixed-metrics surface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persist/byte_stream.h"
#include "persist/errors.h"
#include "persist/object_stream.h"
#include "harness/gui_app.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/text_run.h"

namespace tavlin::test {

using TBytes = std::vector<uint8_t>;

inline constexpr int16_t CurrentVersion = 1067;

// Little-endian pieces of a fixture.
inline void Put16(TBytes& bytes, int32_t v) {
  bytes.push_back(static_cast<uint8_t>(v & 0xFF));
  bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(TBytes& bytes, int64_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void PutPChar(TBytes& bytes, const std::string& s) {
  Put16(bytes, static_cast<int32_t>(s.size()));
  bytes.insert(bytes.end(), s.begin(), s.end());
  bytes.push_back(0);
}

inline TBytes Written(const std::function<void(TObjectStream&)>& write) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TObjectStream stream(std::move(memory), TObjectStream::WriteMode);
  write(stream);
  stream.Close();
  return sink->Bytes();
}

inline TBytes Stored(const TStreamObject& object) {
  return Written([&](TObjectStream& s) { s.Put(&object); });
}

// What `write` put on an export stream, as text.
inline std::string Exported(const std::function<void(TExportStream&)>& write) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TExportStream stream(std::move(memory));
  write(stream);
  stream.Close();
  return std::string(sink->Bytes().begin(), sink->Bytes().end());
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
