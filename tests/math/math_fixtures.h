// Shared pieces of the math-layer tests: a fresh run with a document style
// sheet and a fixed-metrics surface, stand-ins for the number values,
// number displays and matrix values that build on this layer, a user
// notation (a fraction in brackets) and node trees built by name.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "display/math_name_list.h"
#include "display/sym_obj.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "harness/surface_fixtures.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_obj.h"
#include "math/math_run.h"
#include "persist/memory_cache.h"
#include "persist/stream_ids.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"

namespace tavlin::test {

// A number display: its text is the number.
class TFakeNumber : public TMathDispObj, public TNumberPart {
public:
  static constexpr std::size_t MaxText = 3;

  TFakeNumber() = default;
  TFakeNumber(TStyleObj* style, std::string text) : TMathDispObj(style), Text(std::move(text)) {}

  void Load(TObjectStream& stream) override {
    TMathDispObj::Load(stream);
    Text = stream.ReadPChar();
  }
  void Store(TObjectStream& stream) const override {
    TMathDispObj::Store(stream);
    stream.WritePChar(Text);
  }
  std::unique_ptr<TDisplayObj> CloneMe() const override { return std::make_unique<TFakeNumber>(*this); }
  int32_t Layout(TDC& dc) override {
    const int16_t old = Height;
    TLSize size;
    dc.SetFont(MakeFont(1.0), ColorList->TextColor);
    dc.GetTextExtentL(Text.c_str(), static_cast<int32_t>(Text.size()), size);
    dc.ClearFont();
    Width = static_cast<int16_t>(size.Width);
    Height = static_cast<int16_t>(size.Height);
    BaselineOffset = static_cast<int16_t>(Height / 2);
    LayoutValid = 1;
    return Height - old;
  }
  void Paint(TDC& dc, TPaintInfo& info) override {
    TMathDispObj::Paint(dc, info);
    dc.SetFont(MakeFont(dc.Zoom), info.TextColor());
    dc.TextOutL(GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), static_cast<int32_t>(Text.size()), Text.c_str());
    dc.ClearFont();
  }

  bool TypeDigit(char c) override {
    if (Text.size() >= MaxText) return false;
    Text.push_back(c);
    LayoutValid = 0;
    return true;
  }
  bool DeleteLast() override {
    if (!Text.empty()) Text.pop_back();
    LayoutValid = 0;
    return !Text.empty();
  }
  bool SameValue(const TNumberPart& other) const override {
    return static_cast<const TFakeNumber&>(other).Text == Text;
  }
  TOwnedValue MakeValue() const override;
  void SetFromValue(const TNodeValue& value) override;

  std::string Text;
};

// A node's number value.
class TFakeValue : public TStreamObject, public TNodeValue {
public:
  TFakeValue() = default;
  TFakeValue(double value, uint8_t decimals) : Value(value), Decimals(decimals) {}

  void Load(TObjectStream& stream) override {
    Value = static_cast<double>(stream.ReadExtended());
    Value2 = static_cast<double>(stream.ReadExtended());
    Decimals = stream.ReadByte();
    Format = stream.ReadByte();
  }
  void Store(TObjectStream& stream) const override {
    stream.WriteExtended(Value);
    stream.WriteExtended(Value2);
    stream.WriteByte(Decimals);
    stream.WriteByte(Format);
  }
  TOwnedValue CopyValue() const override { return std::make_unique<TFakeValue>(*this); }
  bool IsEqual(const TNodeValue& other) const override {
    auto& that = static_cast<const TFakeValue&>(other);
    return SameValue(other) && that.Decimals == Decimals && that.Format == Format;
  }
  bool SameValue(const TNodeValue& other) const override {
    auto& that = static_cast<const TFakeValue&>(other);
    return that.Value == Value && that.Value2 == Value2;
  }
  std::unique_ptr<TMathDispObj> CreateDisplay(TStyleObj* style) const override {
    return std::make_unique<TFakeNumber>(style, std::to_string(std::lround(Value)));
  }

  double Value = 0;
  double Value2 = 0;
  uint8_t Decimals = 0;
  uint8_t Format = 0;
};

inline TOwnedValue TFakeNumber::MakeValue() const {
  return std::make_unique<TFakeValue>(Text.empty() ? 0.0 : std::stod(Text), 0);
}

inline void TFakeNumber::SetFromValue(const TNodeValue& value) {
  Text = std::to_string(std::lround(static_cast<const TFakeValue&>(value).Value));
  LayoutValid = 0;
}

// A node's matrix elements, reduced to a size.
class TFakeMatrix : public TMember, public TNodeMatrix {
public:
  explicit TFakeMatrix(int16_t size = 0) : Size(size) {}

  void Load(TObjectStream& stream) override {
    TMember::Load(stream);
    Size = stream.ReadInt16();
    Selected = 0;
  }
  void Store(TObjectStream& stream) const override {
    TMember::Store(stream);
    stream.WriteInt16(Size);
  }

  TOwnedMatrix CopyMatrix() const override { return std::make_unique<TFakeMatrix>(*this); }
  bool IsEqual(const TNodeMatrix& other) const override { return static_cast<const TFakeMatrix&>(other).Size == Size; }
  bool Matches(const TNodeMatrix& other) const override { return IsEqual(other); }
  void ClearSelection() override { Selected = 0; }
  void ForEachElement(const std::function<void(const TMathOnlyObj&)>&) const override {}
  std::unique_ptr<TMathDispObj> ToMatrixDisplay(bool, TStyleObj*) const override { return nullptr; }

  int16_t Size;
  uint8_t Selected = 1;
};

// A part's box, for messages.
inline std::string Where(const TMathDispObj& part) {
  return "(" + std::to_string(part.GetX(TAnchor::TopLeft)) + "," + std::to_string(part.GetY(TAnchor::TopLeft)) + " " +
         std::to_string(part.Width) + "x" + std::to_string(part.Height) + ")";
}

class TMathTest : public TGuiTest {
protected:
  void SetUp() override {
    Run = std::make_unique<TMathRun>();
    Sheet = std::make_unique<TStyleList>();
    Surface.BeginDraw(&Metrics);
  }
  void TearDown() override {
    Surface.EndDraw();
    Sheet.reset();
    Run.reset();
  }

  static int16_t ID(std::string_view name) { return NameList->GetID(name); }
  // Streams that read with the fixture's sheet, as a document's records are
  // read with the document's, and with FileObjList as a rule file's list.
  std::unique_ptr<TObjectStream> Reader(TBytes bytes, int16_t version = CurrentVersion) const {
    std::unique_ptr<TObjectStream> stream = test::Reader(std::move(bytes), version, Sheet.get());
    stream->Context.FileObjList = FileObjList;
    return stream;
  }
  // Records a stream and reads it back as a file of the given version.
  template <class F>
  std::unique_ptr<TObjectStream> RoundTrip(F write, int16_t version = CurrentVersion) const {
    return Reader(Written(write), version);
  }
  TStyleObj* Param() const { return &Sheet->ParamStyle(); }
  TStyleObj* Symbols() const { return &Sheet->SymbolsStyle(); }
  std::unique_ptr<TMathObj> Var(std::string_view name) const { return std::make_unique<TMathObj>(name, Param()); }

  // "Frac": a bar as wide as the wider slot, the numerator above it, the
  // denominator below it, and brackets beside it; the closing bracket
  // follows the object's font flags. Parts: bar, numerator, denominator,
  // "(", ")".
  std::unique_ptr<TMathObj> Fraction(std::unique_ptr<TMathObj> numerator, std::unique_ptr<TMathObj> denominator,
                                     std::string_view name = "Frac") const {
    auto frac = std::make_unique<TMathObj>(name, Param());
    auto bar = std::make_unique<TSymLineObj>(&Sheet->LinesStyle(), 0, 0);
    bar->SetEnds(0, 0, 40, 0);
    TSymLineObj* line = bar.get();
    frac->AddPart(std::move(bar));
    TMathObj* top = numerator.get();
    TMathObj* bottom = denominator.get();
    Attach(*numerator, line, TAnchor::BottomCentre, TAnchor::TopCentre, 0, -4);
    Attach(*denominator, line, TAnchor::TopCentre, TAnchor::BottomCentre, 0, 4);
    frac->AddPart(std::move(numerator));
    frac->AddPart(std::move(denominator));
    line->ToggleLink(top);
    line->ToggleLink(bottom);
    auto open = std::make_unique<TSymStrObj>(Symbols(), "(");
    Attach(*open, line, TAnchor::MiddleRight, TAnchor::MiddleLeft, -6, 0);
    auto close = std::make_unique<TSymStrObj>(Symbols(), ")");
    Attach(*close, line, TAnchor::MiddleLeft, TAnchor::MiddleRight, 6, 0);
    close->FollowsObject = 1;
    close->SetFontFlags(frac->FontFlags);
    frac->AddPart(std::move(open));
    frac->AddPart(std::move(close));
    return frac;
  }

  static void Attach(TMathDispObj& part, TMathDispObj* parent, TAnchor own, TAnchor at, int16_t dx, int16_t dy) {
    part.Parent = parent;
    part.OwnAnchor = own;
    part.ParentAnchor = at;
    part.OffsetX = dx;
    part.OffsetY = dy;
  }

  // "Neg": a "-" sign followed by one slot.
  std::unique_ptr<TMathObj> Negation(std::unique_ptr<TMathObj> content) const {
    auto neg = std::make_unique<TMathObj>("Neg", Param());
    neg->AddPart(std::make_unique<TSymStrObj>(Symbols(), "-"));
    neg->AddPart(std::move(content));
    return neg;
  }

  // A "Num" object showing text.
  std::unique_ptr<TMathObj> Number(std::string text) const {
    return TMathObj::CreateHolding("Num", Param(), std::make_unique<TFakeNumber>(Param(), std::move(text)));
  }

  // A "DefBox" placeholder notation registered as version 0.
  void RegisterPlaceholder() const {
    auto box = std::make_unique<TMathObj>("DefBox", Param());
    auto frame = std::make_unique<TSymLineObj>(&Sheet->LinesStyle(), 0, 0);
    frame->SetEnds(0, 0, 20, 0);
    box->AddPart(std::move(frame));
    ASSERT_EQ(MathObjList->GetVersion(*box), 0);
  }

  template <class... P>
  static TNodePtr Node(std::string_view name, P&&... params) {
    TNodePtr node = TMathOnlyObj::Create(ID(name));
    (node->AddParam(std::forward<P>(params)), ...);
    return node;
  }

  std::unique_ptr<TMathRun> Run;
  std::unique_ptr<TStyleList> Sheet;
  TMathObjList* FileObjList = nullptr;
  TFixedMetricsContext Metrics;
  TDC Surface{nullptr};
};

// A run in which the stand-ins above are stored under the stream IDs of
// the classes they stand for (the next run registers those again).
class TFakeContentTest : public TMathTest {
protected:
  void SetUp() override {
    TMathTest::SetUp();
    StreamList().Register<TFakeNumber>(StreamID::MathConstObj, "TMathConstObj");
    StreamList().Register<TFakeValue>(StreamID::MathOnlyConstObj, "TMathOnlyConstObj");
    StreamList().Register<TFakeMatrix>(StreamID::MatrixOnlyObj, "TMatrixOnlyObj");
  }
};

// The width of a text on the fixed-metrics surface at an em.
inline int32_t FixedWidth(std::string_view text, int32_t em) {
  int64_t thousandths = 0;
  for (char c : text) thousandths += FixedAdvance(static_cast<uint8_t>(c));
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(thousandths) * em / 1000));  // halves to even
}

inline int32_t FixedHeight(int32_t em) {
  return static_cast<int32_t>(std::lround(em * 1.2));
}

}  // namespace tavlin::test
