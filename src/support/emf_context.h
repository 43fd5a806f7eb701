// The metafile recorder: a device context that writes every state change
// and drawing operation as enhanced-metafile records (emf_writer.h).
//
// Saved states, the mapping, fonts, pens and colours are recorded as they
// change, so the metafile's own playback state follows the context's state
// step by step. Each distinct pen, brush and font becomes one metafile
// object, created when first used and kept to the end, so a restored state
// never refers to a deleted object. Text is recorded in Unicode with the
// per-character advances of Qt's metrics: a reader draws every character
// where the surface measured it.
#pragma once

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "support/dc.h"
#include "support/emf_writer.h"

namespace tavlin {

class TEmfContext : public TDeviceContext {
public:
  // frame: the picture in hundredths of a millimetre, as the metafile's
  // header gives it; pixelsPerInch: the reference device.
  TEmfContext(const TLRect& frame, QSize pixelsPerInch);

  bool IsValid() const override { return !Finished; }
  QSize PixelsPerInch() const override { return Density; }

  // The finished metafile; the context records nothing afterwards.
  std::vector<uint8_t> Finish();

protected:
  void DrawLine(QPoint from, QPoint to) override;
  bool DrawFill(const TLRect& logical, const QBrush& brush) override;
  void DrawText(QPoint logical, std::string_view text) override;

  void StateSaved() override;
  void StateRestored(int32_t levels) override;
  void MappingChanged(TMappingPart part) override;
  void FontChanged() override;
  void PenChanged() override;
  void TextColorChanged() override;
  void BkModeChanged() override;
  void CurrentPointMoved() override;

private:
  uint32_t PenHandle(const TPenSpec& pen);

  QSize Density;
  TEmfWriter Writer;
  bool Finished = false;
  std::vector<std::pair<TLogFont, uint32_t>> Fonts;
  std::map<std::tuple<TPenStyle, int32_t, TColor>, uint32_t> Pens;
  std::map<TColor, uint32_t> Brushes;
};

// What paint draws, recorded as the metafile exports record it: dc measures
// on its reference device (it must be inside a measuring bracket), the
// picture's origin is the top-left of area (logical units) and its frame
// is area's extent in hundredths of a millimetre. While paint runs, dc
// records and cannot measure: what it draws must be laid out before. The
// origin is given back, however paint ends.
std::vector<uint8_t> RecordMetafile(TDC& dc, const TLRect& area, const std::function<void()>& paint);

}  // namespace tavlin
