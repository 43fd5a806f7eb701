#include "math/expr_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "display/math_name_list.h"
#include "math/math_const_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/matrix_only_obj.h"
#include "support/number_utils.h"

namespace tavlin {

// The position is 1-based, so callers add 1 to the parser's offsets, which count from 0.
EExprSyntax::EExprSyntax(std::size_t position, const std::string& problem)
    : Exception("Syntax error at position " + std::to_string(position) + ": " + problem), Position(position) {}

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A prime or a question mark may follow the first letter but not begin a name: ?x is the variable
// x, while x? is a name of two characters.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '\'' || c == '?';
}

struct TNumberText {
  long double Value = 0;
  // 0 shows a whole number and 1 a decimal one; Decimals matters with 1.
  uint8_t Format = 0;
  uint8_t Decimals = 0;
};

// The display format that the digits of a number imply: a decimal number
// with as many decimals as it has digits after the point, else a whole one.
TNumberText Implied(std::string_view digits, long double value) {
  TNumberText number{value, 0, 0};
  std::size_t point = digits.find('.');
  bool exponent = digits.find_first_of("eE") != std::string_view::npos;
  if (point == std::string_view::npos && !exponent) return number;
  number.Format = 1;
  if (point != std::string_view::npos) {
    std::size_t end = digits.find_first_of("eE", point);
    std::size_t count = (end == std::string_view::npos ? digits.size() : end) - point - 1;
    number.Decimals = static_cast<uint8_t>(std::min<std::size_t>(count, TMathConstObj::MaxDecimals));
  }
  return number;
}

// The style code and version of a parsed node that the text does not
// give, until the notations are chosen (ChooseNotations).
constexpr int16_t Unwritten = -1;

TNodePtr NewNode(int16_t nameID) {
  TNodePtr node = TMathOnlyObj::Create(nameID, Unwritten);
  node->StyleCode = Unwritten;
  return node;
}

class TParser {
public:
  explicit TParser(std::string_view text) : Text(text) {}

  TNodePtr Parse();

private:
  // What an open bracket is collecting.
  enum class TFrameKind { Params, MatrixOf, Rows, Row };
  struct TFrame {
    TFrameKind Kind;
    TNodePtr Node{};                // Params, MatrixOf: the node being built
    std::vector<TNodePtr> Items{};  // Row: its elements; Rows: the elements so far
    int Columns = -1;               // Rows: the width of the first row
    int RowCount = 0;
    std::size_t Opened = 0;  // where its bracket stands
    int Level = 1;           // the level of the node it builds
  };

  [[noreturn]] void Fail(const std::string& problem) const { throw EExprSyntax(Pos + 1, problem); }
  void SkipBlanks() {
    while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
      ++Pos;
  }
  bool At(char c) {
    SkipBlanks();
    return Pos < Text.size() && Text[Pos] == c;
  }
  bool Take(char c) {
    if (!At(c)) return false;
    ++Pos;
    return true;
  }
  // The level of the next operand: a parameter lies one level below the
  // node it belongs to, a matrix element two (as MaxExprDepth counts).
  int OperandLevel() const {
    if (Frames.empty()) return 1;
    const TFrame& top = Frames.back();
    return top.Level + (top.Kind == TFrameKind::Params ? 1 : 2);
  }
  // Opens a bracket of a node at level, whose contents lie below it.
  void Open(TFrame frame, int level) {
    frame.Level = level;
    if (level + (frame.Kind == TFrameKind::Params ? 1 : 2) > MaxExprDepth) Fail("the expression is " + TooDeepText());
    frame.Opened = Pos - 1;  // the bracket just taken
    Frames.push_back(std::move(frame));
  }

  // Reads one operand: a finished node, or nothing when it opened a
  // bracket whose contents follow.
  TNodePtr Operand();
  // After a node's head: its parameters, when a parenthesis follows.
  TNodePtr Parameters(TNodePtr node);
  void OpenMatrix(int level);
  std::string Name();
  TNumberText Number();
  int Small(int limit, const char* what);
  void Attach(TNodePtr node, TNodePtr& result);
  TNodePtr CloseRows(TFrame& frame);

  // A view, so the caller's characters must outlive the parser.
  std::string_view Text;
  std::size_t Pos = 0;
  std::vector<TFrame> Frames;
};

std::string TParser::Name() {
  SkipBlanks();
  if (Pos < Text.size() && Text[Pos] == '"') {
    std::string name;
    for (++Pos; Pos < Text.size() && Text[Pos] != '"'; ++Pos) {
      // A backslash makes the next character literal, so an escaped quote does not end the name.
      // There are no other escapes: a backslash before n gives the letter n.
      if (Text[Pos] == '\\' && Pos + 1 < Text.size()) ++Pos;
      name.push_back(Text[Pos]);
    }
    if (Pos >= Text.size()) Fail("the quoted name has no closing quote");
    ++Pos;
    return name;
  }
  if (Pos >= Text.size() || !IsLetter(Text[Pos])) Fail("expected a name");
  std::size_t start = Pos;
  while (Pos < Text.size() && IsNameChar(Text[Pos])) ++Pos;
  return std::string(Text.substr(start, Pos - start));
}

// Reads an unsigned number from 0 to limit. Having no digits, a value too large for int and a
// value above limit all fail alike, at the first character of the number.
int TParser::Small(int limit, const char* what) {
  SkipBlanks();
  std::size_t start = Pos;
  while (Pos < Text.size() && IsDigit(Text[Pos])) ++Pos;
  int value = -1;
  auto [end, error] = std::from_chars(Text.data() + start, Text.data() + Pos, value);
  if (start == Pos || error != std::errc() || value > limit) {
    Pos = start;
    Fail(std::string("expected ") + what);
  }
  return value;
}

TNumberText TParser::Number() {
  SkipBlanks();
  std::size_t start = Pos;
  TNumberText number;
  if (Text.substr(Pos, 4) == "#inf" || Text.substr(Pos, 5) == "#-inf" || Text.substr(Pos, 4) == "#nan") {
    bool negative = Text[Pos + 1] == '-';
    bool nan = Text[Pos + 1] == 'n';
    Pos += negative ? 5 : 4;
    number.Value = nan ? std::numeric_limits<long double>::quiet_NaN()
                       : (negative ? -1 : 1) * std::numeric_limits<long double>::infinity();
    number.Format = 1;
  } else {
    if (Text[Pos] == '-') ++Pos;
    while (Pos < Text.size() && IsDigit(Text[Pos])) ++Pos;
    if (Pos < Text.size() && Text[Pos] == '.')
      for (++Pos; Pos < Text.size() && IsDigit(Text[Pos]);) ++Pos;
    if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E')) {
      std::size_t mark = ++Pos;
      if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) ++Pos;
      if (Pos >= Text.size() || !IsDigit(Text[Pos])) {
        Pos = mark;
        Fail("expected the digits of an exponent");
      }
      while (Pos < Text.size() && IsDigit(Text[Pos])) ++Pos;
    }
    std::string_view digits = Text.substr(start, Pos - start);
    std::optional<long double> value = DecimalValue(digits);
    if (!value) {
      Pos = start;
      Fail("not a number the program can hold");
    }
    number = Implied(digits, *value);
  }
  if (Take(':')) {
    if (Take('w')) {
      number.Format = 0;
      number.Decimals = 0;
    } else if (Take('s')) {
      number.Format = TMathConstObj::fmScientific;
      if (Pos < Text.size() && IsDigit(Text[Pos]))
        number.Decimals = static_cast<uint8_t>(Small(TMathConstObj::MaxDecimals, "a count of decimals (0 to 16)"));
    } else {
      number.Format = 1;
      number.Decimals = static_cast<uint8_t>(Small(TMathConstObj::MaxDecimals, "a count of decimals (0 to 16)"));
    }
  }
  return number;
}

TOwnedValue MakeValue(const TNumberText& number, long double second) {
  auto value = std::make_unique<TMathOnlyConstObj>();
  value->Value = number.Value;
  value->Value2 = second;
  value->Format = number.Format;
  value->Decimals = number.Decimals;
  return TOwnedValue(std::move(value));
}

bool StartsNumber(std::string_view rest) {
  if (rest.empty()) return false;
  if (IsDigit(rest[0]) || rest[0] == '#') return true;
  // A minus sign alone does not start a number; a digit or a point must follow it.
  return rest[0] == '-' && rest.size() > 1 && (IsDigit(rest[1]) || rest[1] == '.');
}

TNodePtr TParser::Operand() {
  SkipBlanks();
  if (Pos >= Text.size()) Fail("the expression ends too early");
  if (At('[')) {
    OpenMatrix(OperandLevel());
    return nullptr;
  }
  auto numberNode = [&](int16_t nameID) {
    TNumberText number = Number();
    long double second = Take('&') ? Number().Value : 0;
    TNodePtr node = NewNode(nameID);
    node->Value = MakeValue(number, second);
    return node;
  };
  if (StartsNumber(Text.substr(Pos))) return numberNode(NameList->NumID);

  bool variable = Take('?');
  TNodePtr node = NewNode(NameList->GetID(Name()));
  node->IsVariable = variable ? 1 : 0;
  if (Take('{')) {
    node->StyleCode = static_cast<int16_t>(Small(7, "a style code (0 to 7)"));
    if (!Take('}')) Fail("expected '}'");
  }
  if (Take('#')) node->Version = static_cast<int16_t>(Small(INT16_MAX, "a notation version"));
  if (Take('=')) {
    if (At('[')) {
      const int level = OperandLevel();
      Open({TFrameKind::MatrixOf, std::move(node)}, level);
      OpenMatrix(level);
      return nullptr;
    }
    TNodePtr value = numberNode(node->NameID);
    node->Value = std::move(value->Value);
  }
  return Parameters(std::move(node));
}

TNodePtr TParser::Parameters(TNodePtr node) {
  if (!Take('(')) return node;
  if (Take(')')) return node;
  Open({TFrameKind::Params, std::move(node)}, OperandLevel());
  return nullptr;
}

void TParser::OpenMatrix(int level) {
  Take('[');
  Open({TFrameKind::Rows}, level);
  if (!Take('[')) Fail("expected '[' to begin a matrix row");
  Open({TFrameKind::Row}, level);
}

TNodePtr TParser::CloseRows(TFrame& frame) {
  std::vector<TNodePtr> elements = std::move(frame.Items);
  TNodePtr node = NewNode(NameList->MatrixID);
  try {
    node->Matrix = TOwnedMatrix(std::make_unique<TMatrixOnlyObj>(frame.RowCount, frame.Columns, std::move(elements)));
  } catch (const Exception& e) {
    throw EExprSyntax(frame.Opened + 1, e.what());
  }
  return node;
}

// Hands a finished node to the bracket it stands in, closing brackets
// while their closing character follows.
void TParser::Attach(TNodePtr node, TNodePtr& result) {
  while (node) {
    if (Frames.empty()) {
      result = std::move(node);
      return;
    }
    TFrame& top = Frames.back();
    if (top.Kind == TFrameKind::Params) {
      top.Node->AddParam(std::move(node));
      if (Take(',')) return;
      if (!Take(')')) Fail("expected ',' or ')'");
    } else if (top.Kind == TFrameKind::Row) {
      top.Items.push_back(std::move(node));
      if (Take(',')) return;
      if (!Take(']')) Fail("expected ',' or ']'");
      TFrame row = std::move(top);
      Frames.pop_back();
      TFrame& rows = Frames.back();
      int width = static_cast<int>(row.Items.size());
      if (rows.Columns >= 0 && width != rows.Columns) {
        Pos = row.Opened;
        Fail("every row of a matrix needs " + std::to_string(rows.Columns) + " elements");
      }
      rows.Columns = width;
      ++rows.RowCount;
      for (TNodePtr& element : row.Items) rows.Items.push_back(std::move(element));
      if (Take(',')) {
        if (!Take('[')) Fail("expected '[' to begin a matrix row");
        Open({TFrameKind::Row}, rows.Level);
        return;
      }
      if (!Take(']')) Fail("expected ',' or ']'");
      TFrame done = std::move(Frames.back());
      Frames.pop_back();
      node = CloseRows(done);
      // A bare matrix may have parameters; one written name=[[...]] gets
      // them after its head is complete.
      if (Frames.empty() || Frames.back().Kind != TFrameKind::MatrixOf) node = Parameters(std::move(node));
      continue;
    }
    if (top.Kind == TFrameKind::MatrixOf) {
      // The matrix of a node written with its head: name=[[...]].
      TFrame done = std::move(top);
      Frames.pop_back();
      // node holds the matrix just closed: every path that moves it away
      // gives it a new value or leaves the loop.
      // NOLINTNEXTLINE(bugprone-use-after-move)
      done.Node->Matrix = std::move(node->Matrix);
      node = Parameters(std::move(done.Node));
      continue;
    }
    TFrame done = std::move(Frames.back());
    Frames.pop_back();
    node = std::move(done.Node);
  }
}

TNodePtr TParser::Parse() {
  // Each Operand uses up text or throws, so the loop ends even on malformed input.
  TNodePtr result;
  while (!result) Attach(Operand(), result);
  SkipBlanks();
  if (Pos < Text.size()) Fail("unexpected text after the expression");
  return result;
}

std::string Quoted(std::string_view name) {
  if (IsPlainName(name)) return std::string(name);
  std::string text = "\"";
  for (char c : name) {
    // Escapes exactly the two characters that Name would otherwise treat as the end of the name or
    // as an escape.
    if (c == '"' || c == '\\') text.push_back('\\');
    text.push_back(c);
  }
  return text + "\"";
}

std::string NumberText(const TMathOnlyConstObj& value) {
  std::string text;
  if (std::isnan(value.Value)) {
    text = "#nan";
  } else if (std::isinf(value.Value)) {
    text = value.Value < 0 ? "#-inf" : "#inf";
  } else {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.Value);
    text.assign(buffer, end);
  }
  TNumberText implied = text[0] == '#' ? TNumberText{value.Value, 1, 0} : Implied(text, value.Value);
  if (value.Format == TMathConstObj::fmScientific)
    text += implied.Decimals == value.Decimals ? ":s" : ":s" + std::to_string(value.Decimals);
  else if (implied.Format != value.Format || (value.Format == 1 && implied.Decimals != value.Decimals))
    text += value.Format == 0 ? ":w" : ":" + std::to_string(value.Decimals);
  if (value.Value2 != 0) {
    TMathOnlyConstObj second;
    second.Value = value.Value2;
    text += "&" + NumberText(second);
  }
  return text;
}

// Whether node's version is the one that the text without a version
// gives it (DefaultVersion).
bool IsDefaultVersion(const TMathOnlyObj& node) {
  return MathObjList->DefaultVersion(node.NameID, node.ParamCount()) == node.Version;
}

// The node's own text, without its parameters. A style code and a version
// are written only where they differ from what the text without them gives.
std::string Head(const TMathOnlyObj& node) {
  const auto* value = node.Value.get();
  const bool typedCode = node.StyleCode == TypedStyleCode(node);
  const bool defaultVersion = IsDefaultVersion(node);
  bool plain = typedCode && defaultVersion && !node.IsVariable;
  if (plain && value && node.NameID == NameList->NumID) return NumberText(*value);
  const std::string* name = node.GetName();
  std::string text = (node.IsVariable ? "?" : "") + Quoted(name ? *name : std::string());
  if (!typedCode) text += "{" + std::to_string(node.StyleCode) + "}";
  if (!defaultVersion) text += "#" + std::to_string(node.Version);
  if (value) text += "=" + NumberText(*value);
  return text;
}

// The notation the text notation makes for a node that has none: a number
// display, a matrix display, or the plain notation of its name.
std::unique_ptr<TMathObj> NewNotation(const TMathOnlyObj& node) {
  const std::string* name = node.GetName();
  std::string text = name ? *name : std::string();
  // Numbers take the style in which the program makes new numbers, so
  // that parsed numbers and computed ones share one notation.
  TStyleObj* style = node.Value ? &MathObjList->Styles->SymbolsStyle() : &MathObjList->Styles->ParamStyle();
  if (node.Value) return TMathObj::CreateHolding(text, style, node.Value.Content().CreateDisplay(style));
  if (node.Matrix) return TMathObj::CreateMatrix(style, node.Matrix.Content().ToMatrixDisplay(false, style));
  return MathObjList->PlainNotation(text, node.ParamCount());
}

// Chooses the notation of every node: a written version stays (its
// notation is made when the name has no such version), any other node
// takes the notation that fits it, made when there is none, so that every
// parsed tree converts to a display and back without losing a parameter.
// A node without a written style code takes the one that typing gives.
void ChooseNotations(TMathOnlyObj& root) {
  // Every node in pre-order; walked backwards, a node's parameters and
  // elements have their notations before the node is made into one.
  std::vector<TMathOnlyObj*> nodes{&root};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    TMathOnlyObj* node = nodes[i];
    for (int p = 1; p <= node->ParamCount(); ++p) nodes.push_back(node->GetParam(p));
    if (const TMatrixOnlyObj* matrix = node->Matrix.get())
      for (int r = 1; r <= matrix->Rows; ++r)
        for (int c = 1; c <= matrix->Columns; ++c) nodes.push_back(matrix->At(r, c));
  }
  TMathObjList* list = &*MathObjList;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    TMathOnlyObj* node = *it;
    if (node->Version == Unwritten) {
      node->Version = list->FittingVersion(node->NameID, node->ParamCount(), [&] { return NewNotation(*node); });
    } else if (!list->FindDefinition(node->NameID, node->Version)) {
      list->DefineVersion(*NewNotation(*node), node->Version);
    }
    if (node->StyleCode == Unwritten) node->StyleCode = TypedStyleCode(*node);
  }
}

}  // namespace

bool IsPlainName(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  for (char c : text)
    if (!IsNameChar(c)) return false;
  return true;
}

TNodePtr ParseExpr(std::string_view text) {
  TNodePtr tree = TParser(text).Parse();
  ChooseNotations(*tree);
  return tree;
}

std::string PrintExpr(const TMathOnlyObj& root) {
  // Each step either writes text or visits a node; the visits of a node's
  // children are pushed in reverse so that they come out in order.
  struct TStep {
    const TMathOnlyObj* Node;
    std::string Text;
  };
  std::string out;
  std::vector<TStep> steps{{&root, {}}};
  while (!steps.empty()) {
    TStep step = std::move(steps.back());
    steps.pop_back();
    if (!step.Node) {
      out += step.Text;
      continue;
    }
    const TMathOnlyObj& node = *step.Node;
    const TMatrixOnlyObj* matrix = node.Matrix.get();
    bool bareMatrix = matrix && node.NameID == NameList->MatrixID && node.StyleCode == TypedStyleCode(node) &&
                      IsDefaultVersion(node) && !node.IsVariable;
    std::vector<TStep> children;
    if (!bareMatrix) out += Head(node);
    if (matrix) {
      if (!bareMatrix) out += "=";
      children.push_back({nullptr, "["});
      for (int r = 1; r <= matrix->Rows; ++r) {
        children.push_back({nullptr, r == 1 ? "[" : ", ["});
        for (int c = 1; c <= matrix->Columns; ++c) {
          if (c > 1) children.push_back({nullptr, ", "});
          children.push_back({matrix->At(r, c), {}});
        }
        children.push_back({nullptr, "]"});
      }
      children.push_back({nullptr, "]"});
    }
    int count = node.ParamCount();
    if (count > 0) {
      children.push_back({nullptr, "("});
      for (int i = 1; i <= count; ++i) {
        if (i > 1) children.push_back({nullptr, ", "});
        children.push_back({node.GetParam(i), {}});
      }
      children.push_back({nullptr, ")"});
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) steps.push_back(std::move(*it));
  }
  return out;
}

}  // namespace tavlin
