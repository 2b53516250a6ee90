// The few functions Drel.exe takes from the system's COM, automation and accessibility
// libraries. Only an assistive program's request needs them, so they are looked up when first
// called: a start-up that no such program asks about never loads those libraries. They come
// from the system folder only.
#pragma once

#include "frontend/win32/windows_api.h"

#include <oleacc.h>

namespace drel::win32::on_demand {

// From here on, libraries load from the system folder only, never from the program's folder or
// the current one; called first thing at start-up.
void KeepLibrariesToTheSystemFolder();

// COM on the calling thread, once; false when it cannot be had.
bool InitializeCom();
LRESULT ResultFromObject(REFIID iid, WPARAM w, LPUNKNOWN object);
HRESULT ObjectFromWindow(HWND window, DWORD id, REFIID iid, void** object);
BSTR AllocString(const OLECHAR* text, UINT length);
void InitVariant(VARIANTARG* variant);

}  // namespace drel::win32::on_demand
