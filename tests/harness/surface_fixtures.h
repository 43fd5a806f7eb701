// Stand-ins for the drawing surface's tests: a scripted window, a capture of
// the diagnostic hook and a reader of metafile records.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "persist/errors.h"
#include "support/dc.h"
#include "support/scroller.h"

namespace tavlin::test {

// A window whose own context paints on an image of its client size.
class TScriptedWindow : public TWindowControl {
public:
  explicit TScriptedWindow(QSize client = {400, 300}, int dotsPerInch = 96)
      : Client(client), Canvas(client, QImage::Format_RGB32) {
    Canvas.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    Canvas.setDotsPerMeterX(dotsPerMetre);
    Canvas.setDotsPerMeterY(dotsPerMetre);
  }

  uintptr_t WindowHandle() const override { return Handle; }
  QPaintDevice* PaintDevice() override {
    ++DeviceRequests;
    return GivesDevice ? &Canvas : nullptr;
  }
  QSize ClientSize() const override { return Client; }
  void Invalidate(const std::optional<QRect>& device, bool erase) override { Invalidated.push_back(device); }
  void ScrollPixels(int32_t dx, int32_t dy) override { Scrolled.emplace_back(dx, dy); }
  void UpdateNow() override { ++Updates; }
  QPoint ClientToScreen(QPoint client) const override { return client + ScreenOffset; }

  uintptr_t Handle = 1;
  bool GivesDevice = true;
  QSize Client;
  QImage Canvas;
  QPoint ScreenOffset{1000, 500};
  int DeviceRequests = 0;
  int Updates = 0;
  std::vector<std::optional<QRect>> Invalidated;
  std::vector<QPoint> Scrolled;
};

class TScriptedBar : public TScrollBarControl {
public:
  bool IsVisible() const override { return Visible; }
  void SetRange(int32_t max) override { Range = max; }
  void SetThumb(int32_t position, bool redraw) override { Thumb = position; }

  bool Visible = true;
  int32_t Range = -1;
  int32_t Thumb = -1;
};

// Collects what the diagnostic hook receives while it lives.
class TDiagnostics {
public:
  TDiagnostics() {
    Seen().clear();
    SetDiagnosticHook([](const std::string& text) { Seen().push_back(text); });
  }
  ~TDiagnostics() { SetDiagnosticHook(nullptr); }
  TDiagnostics(const TDiagnostics&) = delete;
  TDiagnostics& operator=(const TDiagnostics&) = delete;

  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
};

// One record of a metafile: its type, size and bytes.
struct TEmfRecordView {
  uint32_t Type;
  uint32_t Size;
  const uint8_t* Data;

  uint32_t U32(std::size_t offset) const {
    uint32_t v = 0;
    std::memcpy(&v, Data + offset, 4);
    return v;
  }
  int32_t I32(std::size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  std::u16string Utf16(std::size_t offset, std::size_t units) const {
    std::u16string s(units, u'\0');
    std::memcpy(s.data(), Data + offset, units * 2);
    return s;
  }
};

// Splits a metafile into its records; empty when a size runs past the end
// or is not a positive multiple of 4.
inline std::vector<TEmfRecordView> EmfRecords(const std::vector<uint8_t>& bytes) {
  std::vector<TEmfRecordView> records;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    TEmfRecordView r{0, 0, bytes.data() + at};
    r.Type = r.U32(0);
    r.Size = r.U32(4);
    if (r.Size < 8 || r.Size % 4 != 0 || at + r.Size > bytes.size()) return {};
    records.push_back(r);
    at += r.Size;
  }
  if (at != bytes.size()) return {};
  return records;
}

}  // namespace tavlin::test
