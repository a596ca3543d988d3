// The stored properties of a control: defaults left out when writing, given back when reading,
// names without regard to case, values converted as the readers ask.
#include "core/property_bag.h"

#include <gtest/gtest.h>

#include "core/steps.h"

namespace orvane {
namespace {

TEST(PropertyBag, AValueEqualToItsWriteDefaultIsNotStored) {
  PropertyBag bag;
  bag.WriteProperty("Caption", std::wstring(L"Command"), std::wstring(L"Command"));
  bag.WriteProperty("FirstRun", Double{1}, std::wstring(L"1"));  // a number against its text
  bag.WriteProperty("Enabled", Double{True}, Double{True});
  EXPECT_TRUE(bag.entries().empty());
  bag.WriteProperty("FontColour", Double{255}, std::wstring(L"0"));
  ASSERT_EQ(bag.entries().size(), 1u);
  EXPECT_EQ(bag.entries()[0].first, "FontColour");
  // Writing the default again takes the stored value away.
  bag.WriteProperty("fontcolour", Double{0}, std::wstring(L"0"));
  EXPECT_TRUE(bag.entries().empty());
}

TEST(PropertyBag, AMissingNameReadsAsTheReadDefault) {
  const PropertyBag bag{{"caption", std::wstring(L"Exit")}};
  EXPECT_EQ(TextOf(bag.ReadProperty("Caption", std::wstring(L"Command1"))), L"Exit");
  EXPECT_EQ(TextOf(bag.ReadProperty("CAPTION", std::wstring(L"Command1"))), L"Exit");
  EXPECT_EQ(ByteOf(bag.ReadProperty("FirstRun", std::wstring(L"1"))), 1);
  EXPECT_FALSE(bag.Has("Captio"));
}

TEST(PropertyBag, ValuesConvertAsTheReadersAsk) {
  EXPECT_EQ(BooleanOf(Double{1}), True);
  EXPECT_EQ(BooleanOf(std::wstring(L"False")), False);
  EXPECT_EQ(BooleanOf(std::wstring(L"0")), False);
  EXPECT_EQ(ByteOf(std::wstring(L" 255 ")), 255);
  EXPECT_EQ(LongOf(std::wstring(L"&HFF")), 255);
  EXPECT_EQ(IntegerOf(Double{2.5}), 2);  // ties to even
  EXPECT_EQ(TextOf(Double{12}), L"12");
  EXPECT_THROW(ByteOf(Double{256}), StepFailed);
  EXPECT_THROW(LongOf(std::wstring(L"red")), StepFailed);
  EXPECT_THROW(FontOf(std::wstring(L"Arial")), StepFailed);
  EXPECT_THROW(TextOf(FontDescription{}), StepFailed);
}

TEST(PropertyBag, SameValueComparesNumbersWithNumericTexts) {
  EXPECT_TRUE(SameValue(Double{1}, std::wstring(L"1")));
  EXPECT_TRUE(SameValue(std::wstring(L"0"), Double{0}));
  EXPECT_FALSE(SameValue(Double{1}, std::wstring(L"one")));
  EXPECT_FALSE(SameValue(std::wstring(L"command"), std::wstring(L"Command")));
  EXPECT_FALSE(SameValue(FontDescription{}, std::wstring(L"MS Sans Serif")));
  FontDescription bold;
  bold.bold = true;
  EXPECT_FALSE(SameValue(FontDescription{}, bold));
  EXPECT_TRUE(SameValue(FontDescription{}, FontDescription{}));
}

}  // namespace
}  // namespace orvane
