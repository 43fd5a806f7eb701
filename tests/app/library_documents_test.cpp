// The library and the example documents as a user opens them: each loads
// with its uses, lays out without parts of objects overlapping, and
// prints to PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_session.h"
#include "display/math_name_list.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/math_obj.h"
#include "support/dc.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Each path is relative to TAVLIN_SOURCE_DIR. The file stems must differ, because the PDF test
// names its output by stem: "library/standard.equ" becomes "standard.pdf", and a second "standard"
// would overwrite it.
const char* const Documents[] = {"library/standard.equ", "examples/welcome.equ", "examples/calculus.equ",
                                 "examples/algebra.equ", "examples/matrices.equ"};

// Member order matters: Session is built from Err, so Err comes first, and destruction runs the
// other way, releasing Document, then Session, then Err. Record only borrows the object that
// MakeCurrent returned.
struct TOpened {
  std::ostringstream Err;
  std::unique_ptr<TCommandSession> Session = std::make_unique<TCommandSession>(Err);
  std::unique_ptr<TDocCollection> Document;
  TFileUseObj* Record = nullptr;
};

// Returns void because the ASSERT macros leave a function with a plain return. Install follows a
// successful Open because it dereferences the document that Open put into opened.Document.
void Open(TOpened& opened, const std::string& relative) {
  const std::string path = std::string(TAVLIN_SOURCE_DIR) + "/" + relative;
  opened.Record = &opened.Session->Files.MakeCurrent(std::make_unique<TFileNameObj>("", path));
  ASSERT_TRUE(opened.Record->Open(opened.Document, false)) << relative;
  opened.Record->Install(*opened.Document);
  // A load that returns true but wrote a message to the session's stream still fails here.
  ASSERT_EQ(opened.Err.str(), "") << relative;
}

std::string Box(const TLRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + ")";
}

// The strict comparisons let boxes share an edge: a Right of 10 against a Left of 10 is no
// overlap.
bool Overlap(const TLRect& a, const TLRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The boxes of an equation's string and line parts and its rule label, and
// its slots' in turn.
void PartBoxes(TMathObj& equation, std::vector<TLRect>& boxes) {
  for (int i = 0; i < equation.PartCount(); ++i) {
    TMathDispObj* part = equation.Part(i);
    if (auto* slot = dynamic_cast<TMathObj*>(part)) {
      // A plain slot counts as one box. Any other slot adds the boxes of its own parts instead of
      // its bounds, so a nested expression is not compared with the pieces it contains.
      if (slot->IsPlain())
        boxes.push_back(slot->GetBounds());
      else
        PartBoxes(*slot, boxes);
    } else {
      boxes.push_back(part->GetBounds());
    }
  }
}

TEST(LibraryDocuments, EachLoadsWithTheLibrarysEngines) {
  for (const char* relative : Documents) {
    TOpened opened;
    Open(opened, relative);
    ASSERT_NE(opened.Record->Engines, nullptr);
    for (const char* engine : {"Simplify", "Differentiate", "Evaluate", "Matrix", "Decide"})
      EXPECT_NE(opened.Record->Engines->FindEngine(NameList->GetID(engine)), nullptr) << relative << " " << engine;
  }
}

// The popup menu offers the engines a user runs on a selection; the
// operator keys' engines, which build an equation as it is typed, are run
// by their keys alone.
TEST(LibraryDocuments, TheOperatorKeysAreKeysAndNotMenuEntries) {
  TOpened opened;
  Open(opened, "library/standard.equ");
  const TMathEngList& engines = *opened.Record->Engines;
  for (const char* engine : {"Evaluate", "Simplify", "Differentiate"}) {
    const TMathEngDef* definition = engines.FindEngine(NameList->GetID(engine));
    ASSERT_NE(definition, nullptr) << engine;
    EXPECT_GE(definition->MenuIndex, 0) << engine;
  }
  for (const char* key : {"+", "-", "*", "/", "^", "!", "(", "=", "<", ">"}) {
    // The lookup takes two steps, from keystroke to engine ID and from ID to definition, so the
    // check covers the key's binding as well as the engine.
    const TMathEngDef* definition = engines.FindEngine(engines.EngineForKey(KeystrokeFromText(key)));
    ASSERT_NE(definition, nullptr) << key;
    EXPECT_EQ(definition->MenuIndex, -1) << key;
  }
}

TEST(LibraryDocuments, ObjectsAndTheirPartsDoNotOverlapOnceLaidOut) {
  for (const char* relative : Documents) {
    TOpened opened;
    Open(opened, relative);
    // The image only gives the layout something to measure against. The test reads bounds and no
    // pixels, so 8 by 8 is enough.
    TImageContext measure(QSize(8, 8), DefaultImageDpi);
    TDC surface(nullptr);
    surface.BeginDraw(&measure);
    opened.Document->Attach(surface);
    std::vector<TDisplayObj*> objects;
    for (TObject* item : *opened.Document) {
      auto* object = static_cast<TDisplayObj*>(item);
      // Breaks are left out, so the indices in the failure messages count the remaining objects,
      // not positions in the document.
      if (!object->IsBreak()) objects.push_back(object);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const TLRect box = objects[i]->GetBounds();
      EXPECT_GT(box.Bottom, box.Top) << relative << " object " << i;
      for (std::size_t j = i + 1; j < objects.size(); ++j)
        EXPECT_FALSE(Overlap(box, objects[j]->GetBounds()))
            << relative << ": objects " << i << " " << Box(box) << " and " << j << " " << Box(objects[j]->GetBounds());
      // Within an equation the visible pieces stand apart, except where a
      // stretched line or sign meets its neighbours by design: boxes may
      // touch, not cover half of each other.
      if (auto* equation = dynamic_cast<TMathObj*>(objects[i])) {
        std::vector<TLRect> parts;
        PartBoxes(*equation, parts);
        for (std::size_t a = 0; a < parts.size(); ++a)
          for (std::size_t b = a + 1; b < parts.size(); ++b) {
            const TLRect& p = parts[a];
            const TLRect& q = parts[b];
            // The width and height of the common area. Either is zero or negative when the boxes
            // are apart in that direction.
            const int32_t w = std::min(p.Right, q.Right) - std::max(p.Left, q.Left);
            const int32_t h = std::min(p.Bottom, q.Bottom) - std::max(p.Top, q.Top);
            const int32_t smaller =
                std::min((p.Right - p.Left) * (p.Bottom - p.Top), (q.Right - q.Left) * (q.Bottom - q.Top));
            // Both signs are tested because two negative extents would multiply to a positive
            // area. For two 10 by 10 boxes, a shared strip 5 wide passes, as 2 * 50 is not above
            // 100, and one 6 wide fails with 120.
            EXPECT_FALSE(w > 0 && h > 0 && 2 * w * h > smaller)
                << relative << ": equation " << i << " parts " << Box(p) << " and " << Box(q);
          }
      }
    }
    surface.EndDraw();
  }
}

TEST(LibraryDocuments, EachPrintsToPdf) {
  // The process ID keeps test processes that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("tavlin-library-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const char* relative : Documents) {
    TOpened opened;
    Open(opened, relative);
    TImageContext measure(QSize(8, 8), DefaultImageDpi);
    TDC surface(nullptr);
    surface.BeginDraw(&measure);
    opened.Document->Attach(surface);
    const fs::path pdf = folder / (fs::path(relative).stem().string() + ".pdf");
    EXPECT_GE(PrintToPdf(*opened.Document, QString::fromStdString(pdf.string())), 1) << relative;
    surface.EndDraw();
    // This overload of file_size throws when the file does not exist, so a missing PDF fails the
    // test too.
    EXPECT_GT(fs::file_size(pdf), 1000u) << relative;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tavlin
