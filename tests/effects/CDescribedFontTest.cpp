// The font class: its defaults, the fifteen-field description and the token cutter.
#include <gtest/gtest.h>

#include <string>

#include "effects/CDescribedFont.h"

namespace {

// Every LOGFONTW field except the face name, so that a whole description is compared in one
// EXPECT_EQ; the face is checked separately as a string.
struct Fields {
  LONG height, width, escapement, orientation, weight;
  BYTE italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
};

Fields FieldsOf(const LOGFONTW& f) {
  return {f.lfHeight,       f.lfWidth,       f.lfEscapement,  f.lfOrientation,
          f.lfWeight,       f.lfItalic,      f.lfUnderline,   f.lfStrikeOut,
          f.lfCharSet,      f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
          f.lfPitchAndFamily};
}

// EXPECT_EQ finds this operator, and gtest finds PrintTo, in the same namespace as Fields.
bool operator==(const Fields& a, const Fields& b) {
  return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
         a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
         a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
         a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily;
}

// Unary plus prints each BYTE field as a number rather than as a character.
void PrintTo(const Fields& f, std::ostream* out) {
  *out << f.height << "," << f.width << "," << f.escapement << "," << f.orientation << ","
       << f.weight << "," << +f.italic << "," << +f.underline << "," << +f.strikeOut << ","
       << +f.charSet << "," << +f.outPrecision << "," << +f.clipPrecision << "," << +f.quality
       << "," << +f.pitchAndFamily;
}

// What the system made of the held font.
LOGFONTW HeldDescription(const CDescribedFont& font) {
  LOGFONTW held{};
  // GetObjectW returns the number of bytes it wrote. Anything other than sizeof(LOGFONTW) means
  // the handle did not yield a full font description.
  EXPECT_EQ(GetObjectW(font.GetSafeHandle(), sizeof held, &held), static_cast<int>(sizeof held));
  return held;
}

TEST(CDescribedFontTest, DefaultsNameOnlyTheFace) {
  CDescribedFont font(L"Arial");
  EXPECT_EQ(FieldsOf(font.m_logFont), (Fields{-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 2, 0x12}));
  EXPECT_EQ(std::wstring(font.m_logFont.lfFaceName), L"Arial");
  EXPECT_EQ(font.m_fontColor, 0u);
  ASSERT_NE(font.GetSafeHandle(), nullptr);
  // The font the system holds matches m_logFont, so the constructor created the GDI font from
  // exactly these fields.
  EXPECT_EQ(FieldsOf(HeldDescription(font)), FieldsOf(font.m_logFont));
}

TEST(CDescribedFontTest, FaceNameIsCutTo31Characters) {
  const std::wstring longName(40, L'F');
  // LOGFONTW's face array holds 32 characters including the terminator, so only 31 of the 40 are
  // kept.
  CDescribedFont font(longName);
  EXPECT_EQ(std::wstring(font.m_logFont.lfFaceName), longName.substr(0, 31));

  // The face is the fourteenth token and the colour 9 follows it, so the same cut applies on the
  // description path.
  CString description = L"1,2,3,4,5,0,0,0,0,0,0,0,0," + longName + L",9";
  font.SetFromDescription(description);
  EXPECT_EQ(std::wstring(font.m_logFont.lfFaceName), longName.substr(0, 31));
  EXPECT_EQ(font.m_fontColor, 9u);
}

TEST(CDescribedFontTest, DescriptionSetsEveryFieldAndIsConsumed) {
  const struct {
    const wchar_t* description;
    Fields fields;
    const wchar_t* face;
    COLORREF color;
    const wchar_t* left;  // what the caller's string holds afterwards
  } cases[] = {
      {L"-20,7,900,900,700,1,1,1,2,3,2,3,0x31,Courier New,255",
       {-20, 7, 900, 900, 700, 1, 1, 1, 2, 3, 2, 3, 0}, L"Courier New", 255, L"255"},
      {L"1,2,3,4,5,6,7,8,9,10,11,12,13,Face,16711935,99,x",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, L"Face", 16711935, L"16711935,99,x"},
      {L"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L"", 0, L""},
      {L"10,20", {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L"", 20, L"20"},
      {L"1,2,3,4,5,6,7,8,9,10,11,12,13,Arial",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, L"", 0, L"Arial"},
      {L"0,0,0,0,0,256,-1,257,0,0,0,0,0,F,0",
       {0, 0, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0, 0}, L"F", 0, L"0"},
      {L"  12,\t-3,+4,5x,y,0,0,0,0,0,0,0,0,  Blank Face,  77",
       {12, -3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L"  Blank Face", 77, L"  77"},
      // Numbers are taken modulo 2^32 as the runtime's conversion does, not clamped.
      {L"4294967297,-4294967297,2147483648,0,0,0,0,0,0,0,0,0,0,F,4294967295",
       {1, -1, -2147483647 - 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L"F", 0xFFFFFFFFu, L"4294967295"},
  };
  // Each field takes the next comma-cut token; when no comma remains, the token is empty and the
  // field gets 0. The colour is converted from whatever remains, without being cut. So "10,20"
  // gives height 10 and colour 20 and leaves "20". Conversion stops at the first non-digit: "0x31"
  // gives 0 and "5x" gives 5. Byte fields narrow rather than clamp: 256 becomes 0 and -1 becomes
  // 255. Leading blanks and "+" are accepted for numbers, while the face keeps its blanks.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.description)));
    CDescribedFont font(L"Arial");
    CString description = c.description;
    // SetFromDescription consumes the caller's string, which is why each case copies its
    // description into a fresh CString.
    font.SetFromDescription(description);
    EXPECT_EQ(FieldsOf(font.m_logFont), c.fields);
    EXPECT_EQ(std::wstring(font.m_logFont.lfFaceName), c.face);
    EXPECT_EQ(font.m_fontColor, c.color);
    EXPECT_EQ(description, c.left);
  }
}

// Beyond the stored fields, the held GDI font is rebuilt from the description, as GetObjectW on
// the new handle shows.
TEST(CDescribedFontTest, DescriptionRecreatesTheFont) {
  CDescribedFont font(L"Arial");
  CString description = L"-30,0,0,0,700,1,0,0,0,0,0,3,0,Tahoma,0";
  font.SetFromDescription(description);
  ASSERT_NE(font.GetSafeHandle(), nullptr);
  const LOGFONTW held = HeldDescription(font);
  EXPECT_EQ(held.lfHeight, -30);
  EXPECT_EQ(held.lfWeight, 700);
  EXPECT_EQ(held.lfItalic, 1);
  EXPECT_EQ(std::wstring(held.lfFaceName), L"Tahoma");
}

TEST(CDescribedFontTest, ExtractTokenCutsAtTheFirstSeparator) {
  const struct {
    const wchar_t* source;
    const wchar_t* separator;
    const wchar_t* token;
    const wchar_t* left;
  } cases[] = {
      {L"ab,cd", L",", L"ab", L"cd"},
      {L",cd", L",", L"", L"cd"},
      {L"ab,", L",", L"ab", L""},
      {L"abcd", L",", L"", L"abcd"},
      {L"", L",", L"", L""},
      {L"ab,cd,ef", L",", L"ab", L"cd,ef"},
      {L"ab,cd", nullptr, L"", L"ab,cd"},
      // Only the separator's first character goes with the token.
      {L"ab;;cd", L";;", L"ab", L";cd"},
  };
  for (const auto& c : cases) {
    CString source = c.source;
    // The token ends at the separator's first character, which is dropped. With no separator
    // found, or a null separator, the token is empty and the source is left whole.
    EXPECT_EQ(CDescribedFont::ExtractToken(source, c.separator), c.token)
        << testing::PrintToString(std::wstring(c.source));
    EXPECT_EQ(source, c.left) << testing::PrintToString(std::wstring(c.source));
  }
}

}  // namespace
