// Each function is found once, in a library loaded for the rest of the program's life.
#include "frontend/win32/on_demand.h"

#include <string>

namespace drel::win32::on_demand {
namespace {

// A system library from the system folder only. By its bare name the loader would look beside
// the program first, where a downloaded archive may have put a library of the same name.
HMODULE LoadSystemLibrary(const wchar_t* library) {
  if (const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return module;
  }
  // Vista and 7 without their loader update refuse the flag: the full path then, with the
  // libraries it needs in turn looked for in its own folder instead of the program's.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + library;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename Function>
Function Find(const wchar_t* library, const char* name) {
  const HMODULE module = LoadSystemLibrary(library);
  if (module == nullptr) return nullptr;
  // Through the generic function pointer type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

void KeepLibrariesToTheSystemFolder() {
  SetDllDirectoryW(L"");  // the current folder out of every search
  // Where the loader knows default folders (Windows 8, or 7 and Vista updated), the program's
  // own folder leaves the search of every later load too, the system's own loads included.
  using Function = BOOL(WINAPI*)(DWORD);
  const auto set = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (set != nullptr) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

bool InitializeCom() {
  using Function = HRESULT(WINAPI*)(LPVOID);
  thread_local const bool initialized = [] {
    const auto initialize = Find<Function>(L"ole32.dll", "CoInitialize");
    return initialize != nullptr && SUCCEEDED(initialize(nullptr));
  }();
  return initialized;
}

LRESULT ResultFromObject(REFIID iid, WPARAM w, LPUNKNOWN object) {
  using Function = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  static const auto function = Find<Function>(L"oleacc.dll", "LresultFromObject");
  return function != nullptr ? function(iid, w, object) : static_cast<LRESULT>(E_NOTIMPL);
}

HRESULT ObjectFromWindow(HWND window, DWORD id, REFIID iid, void** object) {
  using Function = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  static const auto function = Find<Function>(L"oleacc.dll", "AccessibleObjectFromWindow");
  if (function != nullptr) return function(window, id, iid, object);
  *object = nullptr;
  return E_NOTIMPL;
}

BSTR AllocString(const OLECHAR* text, UINT length) {
  using Function = BSTR(WINAPI*)(const OLECHAR*, UINT);
  static const auto function = Find<Function>(L"oleaut32.dll", "SysAllocStringLen");
  return function != nullptr ? function(text, length) : nullptr;
}

void InitVariant(VARIANTARG* variant) {
  using Function = void(WINAPI*)(VARIANTARG*);
  static const auto function = Find<Function>(L"oleaut32.dll", "VariantInit");
  if (function != nullptr) {
    function(variant);
  } else {
    variant->vt = VT_EMPTY;
  }
}

}  // namespace drel::win32::on_demand
