// The font class: defaults, descriptions and the recreation of the font.
#include "effects/CDescribedFont.h"

#include <cwchar>

#include "framework/DecimalText.h"

namespace {

// lfFaceName holds 31 characters and the terminator; a longer name is cut.
void CopyFaceName(LOGFONTW& font, const CString& face) {
  const std::size_t length = face.copy(font.lfFaceName, LF_FACESIZE - 1);
  font.lfFaceName[length] = L'\0';
}

}  // namespace

CDescribedFont::CDescribedFont(CString faceName) : m_logFont{}, m_fontColor(0) {
  m_logFont.lfHeight = -12;  // negative: the character height, not the cell height
  m_logFont.lfWeight = FW_NORMAL;
  m_logFont.lfCharSet = ANSI_CHARSET;
  m_logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  m_logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  m_logFont.lfQuality = PROOF_QUALITY;
  // 0x12. The family bits only steer the choice of a stand-in when the face is
  // missing: Wine without Arial then takes a serif face.
  m_logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  CopyFaceName(m_logFont, faceName);
  CreateFontIndirect(&m_logFont);
}

void CDescribedFont::SetFromDescription(CString& description) {
  LONG* const wideFields[] = {&m_logFont.lfHeight, &m_logFont.lfWidth, &m_logFont.lfEscapement,
                              &m_logFont.lfOrientation, &m_logFont.lfWeight};
  BYTE* const byteFields[] = {&m_logFont.lfItalic, &m_logFont.lfUnderline,
                              &m_logFont.lfStrikeOut, &m_logFont.lfCharSet,
                              &m_logFont.lfOutPrecision, &m_logFont.lfClipPrecision,
                              &m_logFont.lfQuality, &m_logFont.lfPitchAndFamily};
  for (LONG* field : wideFields) *field = WrappingDecimalValue(ExtractToken(description, L","));
  for (BYTE* field : byteFields) {
    *field = static_cast<BYTE>(WrappingDecimalValue(ExtractToken(description, L",")));
  }
  CopyFaceName(m_logFont, ExtractToken(description, L","));
  // The old font goes first, so a failed creation leaves none.
  DeleteObject();
  CreateFontIndirect(&m_logFont);
  m_fontColor = static_cast<COLORREF>(WrappingDecimalValue(description));
}

CString CDescribedFont::ExtractToken(CString& source, const wchar_t* separator) {
  const std::size_t at = separator == nullptr ? CString::npos : source.find(separator);
  if (at == CString::npos) return CString();
  CString token = source.substr(0, at);
  source.erase(0, at + 1);
  return token;
}
