// Pictures of equations for other programs: the first run of consecutive
// equations of a collection (what the clipboard and `tavlin convert` take)
// or one equation (the metafile export), as an enhanced metafile and as
// SVG.
//
// Only equations are drawn into pictures: a paragraph measures its runs as
// it paints them, and a surface that records cannot measure.
//
// A picture covers the union of its equations' boxes with a margin of
// TMathObj::PictureMargin beyond the right and bottom edges, so that the
// metafile of one equation is that equation's own (TMathObj::MakeMetafile).
// The equations are painted as a picture export paints (no selection, no
// rule marks). What holds: pictures are made on a measuring surface (inside
// a drawing bracket), which lays the equations out first and gets its
// origin back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>

#include "support/dc.h"

namespace tavlin {

class TDisplayCollection;
class TMathObj;

class TEquationPicture {
public:
  explicit TEquationPicture(TMathObj& equation);
  // The first equation of the collection in its order and every equation
  // that directly follows it; none when the collection holds no equation.
  static std::optional<TEquationPicture> FirstRun(TDisplayCollection& collection);

  const std::vector<TMathObj*>& Equations() const { return Run; }

  // Raise "TEquationPicture - The surface is not measuring" when dc cannot
  // measure.
  std::vector<uint8_t> Metafile(TDC& dc);
  // At 254 dots per inch: a pixel a logical unit, the size in millimetres.
  QByteArray Svg(TDC& dc);

private:
  TEquationPicture() = default;
  // Lays the equations out and returns the picture's area.
  TLRect Area(TDC& dc);
  void Paint(TDC& dc);

  std::vector<TMathObj*> Run;
};

// The clipboard's metafile of a collection: that of its first run of
// equations, or a blank picture of the margin's size when it holds none.
std::vector<uint8_t> FirstRunMetafile(TDisplayCollection& collection, TDC& dc);

}  // namespace tavlin
