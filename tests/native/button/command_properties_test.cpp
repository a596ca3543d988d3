// The Command button's properties and stored keys: what each get and let does, what the
// handlers store and read back, and the first-run rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fake_host.h"

namespace orvane::button {
namespace {

using testing::Fixture;
using testing::kGothic;

TEST(ReadProperties, ExitButtonLoadsEnabledBlackOpaqueAndInitialised) {
  Fixture f;
  f.host.foreColor = 0x00FF00;
  f.host.opaque = false;
  f.LoadExitButton();
  EXPECT_EQ(f.core.enabledFlag(), True);
  EXPECT_EQ(f.core.firstRun(), 1);
  EXPECT_EQ(f.host.caption, L"Exit");
  EXPECT_EQ(f.host.font, kGothic);
  EXPECT_EQ(f.host.foreColor, 0);
  EXPECT_TRUE(f.host.opaque);
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"});
  EXPECT_TRUE(f.host.changes.empty()) << "reading stored values announces nothing";
  EXPECT_EQ(f.core.buttonState(), 0) << "reading does not start the state machine";
}

TEST(ReadProperties, KeysAreReadInOrderAndAFailingOneIsSkipped) {
  Fixture f;
  FontDescription arial{.name = L"Arial", .size = 12};
  f.core.ReadProperties(PropertyBag{{"Visible", Double{0}},
                                    {"FontColour", std::wstring(L"not a colour")},
                                    {"FirstRun", Double{1}},
                                    {"Font", arial},
                                    {"Caption", std::wstring(L"Go")},
                                    {"Enabled", Double{False}}});
  std::vector<std::string> sets;
  for (const auto& c : f.calls)
    if (c.rfind("Set", 0) == 0 || c.rfind("BackStyle(", 0) == 0) sets.push_back(c);
  EXPECT_EQ(sets, (std::vector<std::string>{"SetCaption", "SetFont", "BackStyle(transparent)"}));
  EXPECT_EQ(f.core.enabledFlag(), False);
  EXPECT_FALSE(f.host.opaque) << "a stored Visible of 0 loads transparent";
  EXPECT_TRUE(f.host.Skins().empty()) << "a disabled control's RefreshNormal paints nothing";
}

TEST(ReadProperties, ABackgroundStyleOtherThanZeroOrOneIsRejected) {
  Fixture f;
  f.host.opaque = false;
  f.core.ReadProperties(PropertyBag{{"Visible", Double{255}}});
  EXPECT_FALSE(f.host.opaque);
}

TEST(WriteProperties, ExitButtonStoresOnlyItsCaptionAndFont) {
  Fixture f;
  f.LoadExitButton();
  f.calls.clear();
  const PropertyBag saved = f.Saved();
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"}) << "writing ends with a repaint";
  ASSERT_EQ(saved.entries().size(), 2u);
  EXPECT_EQ(saved.entries()[0].first, "Caption");
  EXPECT_EQ(TextOf(saved.entries()[0].second), L"Exit");
  EXPECT_EQ(saved.entries()[1].first, "Font");
  EXPECT_EQ(FontOf(saved.entries()[1].second), kGothic);
}

TEST(WriteProperties, KeysAreWrittenInOrder) {
  Fixture f;
  f.host.foreColor = 0xFF;
  f.host.opaque = false;
  f.host.caption = L"Go";
  // A new control: disabled, FirstRun 0.
  const PropertyBag saved = f.Saved();
  std::vector<std::string> names;
  for (const auto& [name, value] : saved.entries()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Enabled", "Caption", "FirstRun", "Font", "FontColour",
                                             "Visible"}));
  EXPECT_EQ(NumberOf(saved.entries()[0].second), False);
  EXPECT_EQ(NumberOf(saved.entries()[2].second), 0);
  EXPECT_EQ(NumberOf(saved.entries()[4].second), 0xFF);
  EXPECT_EQ(NumberOf(saved.entries()[5].second), 0);
}

struct CaptionCase {
  const wchar_t* set;
  bool stored;
  const wchar_t* readBack;
};

class CaptionRoundTrip : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionRoundTrip, ThroughTheBag) {
  const CaptionCase& c = GetParam();
  Fixture first;
  first.LoadExitButton();
  first.core.SetCaption(c.set);
  const PropertyBag saved = first.Saved();
  EXPECT_EQ(saved.Has("Caption"), c.stored);
  Fixture second;
  second.core.ReadProperties(saved);
  EXPECT_EQ(second.core.Caption(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionRoundTrip,
                         ::testing::Values(CaptionCase{L"Command", false, L"Command1"},
                                           CaptionCase{L"Command1", true, L"Command1"},
                                           CaptionCase{L"command", true, L"command"},
                                           CaptionCase{L"", true, L""}));

struct VisibleCase {
  Byte set;
  bool opaque;
  Byte readBack;
};

class VisibleValues : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleValues, SwitchTheBackgroundAndReadBack) {
  const VisibleCase& c = GetParam();
  Fixture f;
  f.LoadExitButton();
  f.calls.clear();
  f.core.SetVisible(c.set);
  EXPECT_EQ(f.host.opaque, c.opaque);
  EXPECT_EQ(f.host.changes, std::vector<std::string>{"Visible"});
  EXPECT_EQ(f.calls.back(), "PropertyChanged(Visible)") << "announced after the change";
  EXPECT_EQ(f.host.Skins().size(), c.opaque ? 1u : 0u) << "opaque repaints";
  f.calls.clear();
  EXPECT_EQ(f.core.Visible(), c.readBack);
  EXPECT_EQ(f.host.Skins().size(), c.opaque ? 1u : 0u) << "reading opaque repaints";
  // Stored as the background style: 0 kept, 1 left out as the default.
  EXPECT_EQ(f.Saved().Has("Visible"), !c.opaque);
}

INSTANTIATE_TEST_SUITE_P(Values, VisibleValues,
                         ::testing::Values(VisibleCase{0, false, 0}, VisibleCase{1, true, 255},
                                           VisibleCase{255, true, 255}, VisibleCase{7, true, 255}));

TEST(FirstRun, ZeroTurnsASetRedCaptionBlack) {
  Fixture f;  // created without stored properties
  f.core.SetEnabled(True);
  ASSERT_EQ(f.core.firstRun(), 0);
  f.core.SetFontColour(0x0000FF);
  EXPECT_EQ(f.host.foreColor, 0);
  EXPECT_EQ(f.host.changes, (std::vector<std::string>{"Enabled", "FontColour"}));
}

TEST(FirstRun, OneKeepsTheColourSet) {
  Fixture f;
  f.LoadExitButton();
  f.core.SetFontColour(0x0000FF);
  EXPECT_EQ(f.host.foreColor, 0x0000FF);
  EXPECT_EQ(f.core.FontColour(), 0x0000FF);
  EXPECT_EQ(f.Saved().Has("FontColour"), true);
}

TEST(FirstRun, OnlyAStoredZeroIsAFirstRun) {
  struct Case {
    Double stored;
    Long colour;      // of the caption once read, set green before
    Boolean enabled;  // the first read of Enabled, stored False
  };
  for (const Case c : {Case{0, 0, True}, Case{1, 0x00FF00, False}, Case{2, 0x00FF00, False}}) {
    Fixture f;
    f.core.ReadProperties(PropertyBag{{"FirstRun", c.stored}, {"FontColour", Double{0x00FF00}}});
    EXPECT_EQ(f.core.firstRun(), c.stored);
    EXPECT_EQ(f.host.foreColor, c.colour)
        << "FirstRun " << c.stored << ": only an uninitialised control's repaint turns it black";
    Fixture g;
    g.core.ReadProperties(PropertyBag{{"FirstRun", c.stored}, {"Enabled", Double{False}}});
    EXPECT_EQ(g.core.Enabled(), c.enabled)
        << "FirstRun " << c.stored << ": only the first read of a new control turns it on";
  }
}

TEST(Enabled, FirstReadOfANewControlTurnsItOn) {
  Fixture f;
  EXPECT_EQ(f.core.Enabled(), True);
  EXPECT_EQ(f.core.firstRun(), 1);
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"})
      << "RefreshNormal while still disabled paints nothing; PaintEnabledState paints Normal";
  f.calls.clear();
  EXPECT_EQ(f.core.Enabled(), True);
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"}) << "every read repaints";
  EXPECT_TRUE(f.host.changes.empty());
}

TEST(Enabled, NewControlStartsDisabledWithTheDesignedCaption) {
  Fixture f;
  f.core.PaintEnabledState();  // the container sizes it
  EXPECT_EQ(f.core.enabledFlag(), False);
  EXPECT_EQ(f.core.Caption(), L"Command");
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Disable"});
  EXPECT_FALSE(f.host.labelEnabled) << "the caption greyed";
  f.calls.clear();
  f.core.RefreshNormal();
  EXPECT_TRUE(f.calls.empty()) << "a disabled control keeps its Disable look";
}

TEST(Enabled, LetStoresNotifiesThenPaints) {
  Fixture f;
  f.LoadExitButton();
  f.core.Initialize();
  f.core.OnMouseMove(0, 0, 0, 0);
  f.calls.clear();
  f.core.SetEnabled(False);
  ASSERT_GE(f.calls.size(), 2u);
  EXPECT_EQ(f.calls.front(), "PropertyChanged(Enabled)");
  EXPECT_EQ(f.calls.back(), "LabelDisabled");
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Disable"});
  EXPECT_EQ(f.core.buttonState(), 2) << "the hover state stays";
}

TEST(FontColour, ARejectedColourKeepsTheOldOneAndAnnouncesNothing) {
  Fixture f;
  f.LoadExitButton();
  f.core.SetFontColour(0x00FF00);
  f.calls.clear();
  f.host.changes.clear();
  f.core.SetFontColour(0x01000000);
  EXPECT_EQ(f.host.foreColor, 0x00FF00);
  EXPECT_TRUE(f.host.changes.empty());
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"}) << "the trap repaints";
  // A system colour is a colour.
  f.core.SetFontColour(static_cast<Long>(0x80000012u));
  EXPECT_EQ(f.host.foreColor, static_cast<Long>(0x80000012u));
}

TEST(FontColour, AFailingNotificationRepaintsOnceMoreAndEnds) {
  Fixture f;
  f.LoadExitButton();
  f.calls.clear();
  f.host.failing = {"PropertyChanged"};
  f.core.SetFontColour(0x00FF00);
  EXPECT_EQ(f.host.foreColor, 0x00FF00);
  EXPECT_EQ(f.host.Skins().size(), 2u);
}

TEST(FontColour, UnreadableColourRepaintsTwiceAndReadsZero) {
  Fixture f;
  f.LoadExitButton();
  f.host.foreColor = 0x123456;
  f.calls.clear();
  f.host.failing = {"ForeColor"};
  EXPECT_EQ(f.core.FontColour(), 0);
  EXPECT_EQ(f.host.Skins().size(), 2u);
  f.host.failing.clear();
  f.calls.clear();
  EXPECT_EQ(f.core.FontColour(), 0x123456);
  EXPECT_EQ(f.host.Skins().size(), 1u) << "every read repaints";
}

TEST(RefreshNormal, AFailureTurnsTheCaptionBlackAndGoesOn) {
  Fixture f;
  f.LoadExitButton();
  f.core.SetFontColour(0x00FF00);
  f.calls.clear();
  f.host.failing = {"LabelEnabled"};
  f.core.RefreshNormal();
  EXPECT_EQ(f.host.foreColor, 0);
  EXPECT_EQ(f.host.Skins(), std::vector<std::string>{"Normal"});
}

TEST(CaptionAndFont, ChangeOnlyTheLabelThenAnnounce) {
  Fixture f;
  f.LoadExitButton();
  f.calls.clear();
  f.core.SetCaption(L"Close");
  FontDescription arial{.name = L"Arial", .size = 10};
  f.core.SetFont(arial);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"SetCaption", "PropertyChanged(Caption)", "SetFont",
                                               "PropertyChanged(Font)"}));
  EXPECT_EQ(f.core.Caption(), L"Close");
  EXPECT_EQ(f.core.Font(), arial);
}

TEST(Font, TheAmbientFontIsTheDefaultBothWays) {
  Fixture f;
  f.host.ambient = FontDescription{.name = L"Tahoma", .size = 8};
  f.core.ReadProperties(PropertyBag{});
  EXPECT_EQ(f.host.font, f.host.ambient);
  EXPECT_FALSE(f.Saved().Has("Font"));
}

}  // namespace
}  // namespace orvane::button
