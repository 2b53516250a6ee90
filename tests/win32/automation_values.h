// The automation values a reader's requests carry, made and read the same way by the in-process
// tests and by the client that asks a running Drel.exe.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>

namespace drel::testing {

// A child id as a request names it.
inline VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// The game's texts are ASCII, so each UTF-16 unit narrows to one character.
inline std::string Narrow(BSTR text) {
  std::string out;
  for (UINT k = 0; text != nullptr && k < SysStringLen(text); ++k) {
    out.push_back(static_cast<char>(text[k]));
  }
  return out;
}

}  // namespace drel::testing
