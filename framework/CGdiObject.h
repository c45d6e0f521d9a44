// Owner of one GDI object handle, deleted with the object. Never delete an object that
// is still selected into a device context: select the old one back first.
#pragma once

#include <windows.h>

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject() { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Takes ownership of `object`; attaching no handle attaches nothing.
  BOOL Attach(HGDIOBJ object) { return object != nullptr && m_hObject == nullptr ? (m_hObject = object, TRUE) : FALSE; }
  HGDIOBJ Detach() { HGDIOBJ object = m_hObject; m_hObject = nullptr; return object; }
  // Deletes the held object; does nothing when none is held.
  BOOL DeleteObject() { return m_hObject != nullptr ? ::DeleteObject(Detach()) : FALSE; }
};
