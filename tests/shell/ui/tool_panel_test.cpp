// The tool bar's combo boxes: what a click, Enter and Esc apply, the arrow
// keys that apply nothing, and the size box's checks.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "harness/seams.h"
#include "shell/ui/tool_panel.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

class ToolPanelTest : public test::TWidgetTest {
protected:
  // Every callback appends to the one list, so a test sees the order between them too: the focus
  // goes back to the document before a value is applied.
  ToolPanelTest() {
    TToolBarInfo info;
    info.Editable = info.HasParagraph = true;
    Panel.Update(info);
    Panel.SetStyles({"Normal", "Heading 1", "Param"});
    Panel.OnFocusDocument = [this] { Applied.push_back("focus"); };
    Panel.OnApplyStyle = [this](const std::string& style) { Applied.push_back("style " + style); };
    Panel.OnApplyFont = [this](const std::string& font) { Applied.push_back("font " + font); };
    Panel.OnApplySize = [this](int size) { Applied.push_back("size " + std::to_string(size)); };
    Panel.show();
  }
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
  // sent by hand, after the index is in place for handlers that read it.
  static void Click(QComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    emit combo.activated(index);
  }

  TToolPanel Panel;
  std::vector<std::string> Applied;
};

TEST_F(ToolPanelTest, AClickOrEnterAppliesTheChosenEntry) {
  EXPECT_EQ(Panel.StyleCombo->currentIndex(), -1) << "a reloaded style box has no choice";
  Click(*Panel.StyleCombo, 1);
  Click(*Panel.SizeCombo, Panel.SizeCombo->findText("14"));
  // Setting the index applies nothing by itself; the Return key that follows does. The expected
  // name is read from the box because the fonts depend on the machine.
  Panel.FontCombo->setCurrentIndex(0);
  QTest::keyClick(Panel.FontCombo, Qt::Key_Return);
  EXPECT_EQ(Applied, (std::vector<std::string>{"focus", "style Heading 1", "focus", "size 14", "focus",
                                               "font " + Panel.FontCombo->itemText(0).toStdString()}));
}

TEST_F(ToolPanelTest, AnArrowKeyMovesTheChoiceWithoutApplyingIt) {
  Panel.StyleCombo->setFocus();
  Panel.StyleCombo->setCurrentIndex(0);
  // The arrow key moves the choice and the box reports it as a click.
  QTest::keyClick(Panel.StyleCombo, Qt::Key_Down);
  EXPECT_EQ(Panel.StyleCombo->currentIndex(), 1);
  // The mark has to be down again once the key is handled; the click below then applies its style
  // as usual.
  EXPECT_FALSE(Panel.ComboArrowing);
  // The streamed part of a gtest check is evaluated only on failure, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(Applied.empty()) << Applied.front();
  Click(*Panel.StyleCombo, 2);
  EXPECT_EQ(Applied, (std::vector<std::string>{"focus", "style Param"}));
}

TEST_F(ToolPanelTest, EscAndNoChoiceApplyNothing) {
  Panel.StyleCombo->setCurrentIndex(1);
  QTest::keyClick(Panel.StyleCombo, Qt::Key_Escape);
  // Escape clears the choice to -1, and Return then has nothing to apply, so not even the focus
  // callback runs.
  EXPECT_EQ(Panel.StyleCombo->currentIndex(), -1);
  QTest::keyClick(Panel.StyleCombo, Qt::Key_Return);
  Panel.SizeCombo->setCurrentIndex(0);
  // Text typed over a chosen entry: Return does not apply 13, and the number of entries stays the
  // same.
  Panel.SizeCombo->lineEdit()->setText("13");
  QTest::keyClick(Panel.SizeCombo, Qt::Key_Return);
  EXPECT_TRUE(Applied.empty()) << Applied.front();
  EXPECT_EQ(Panel.SizeCombo->count(), 16) << "typed text is never added";
}

TEST_F(ToolPanelTest, AnEntryThatIsNoSizeIsRefused) {
  // Takes the error message in place of a real box, which would wait for an answer.
  test::TScriptedMessages messages;
  Panel.SizeCombo->addItem("big");
  Panel.SizeCombo->addItem("0");
  // Two refused entries but one message: "big" is reported as no valid size, while "0" is dropped
  // silently. The focus still goes back to the document both times.
  Click(*Panel.SizeCombo, Panel.SizeCombo->findText("big"));
  Click(*Panel.SizeCombo, Panel.SizeCombo->findText("0"));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only().Text, "big is not a valid size");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  EXPECT_EQ(Applied, (std::vector<std::string>{"focus", "focus"})) << "neither is applied";
}

}  // namespace
}  // namespace tavlin
