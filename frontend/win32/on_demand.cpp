// Each function is found once, in a library loaded for the rest of the program's life.
#include "frontend/win32/on_demand.h"

namespace drel::win32::on_demand {
namespace {

template <typename Function>
Function Find(const char* library, const char* name) {
  const HMODULE module = LoadLibraryA(library);
  if (module == nullptr) return nullptr;
  // Through the generic function pointer type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

bool InitializeCom() {
  using Function = HRESULT(WINAPI*)(LPVOID);
  thread_local const bool initialized = [] {
    const auto initialize = Find<Function>("ole32.dll", "CoInitialize");
    return initialize != nullptr && SUCCEEDED(initialize(nullptr));
  }();
  return initialized;
}

LRESULT ResultFromObject(REFIID iid, WPARAM w, LPUNKNOWN object) {
  using Function = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  static const auto function = Find<Function>("oleacc.dll", "LresultFromObject");
  return function != nullptr ? function(iid, w, object) : static_cast<LRESULT>(E_NOTIMPL);
}

HRESULT ObjectFromWindow(HWND window, DWORD id, REFIID iid, void** object) {
  using Function = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  static const auto function = Find<Function>("oleacc.dll", "AccessibleObjectFromWindow");
  if (function != nullptr) return function(window, id, iid, object);
  *object = nullptr;
  return E_NOTIMPL;
}

BSTR AllocString(const OLECHAR* text, UINT length) {
  using Function = BSTR(WINAPI*)(const OLECHAR*, UINT);
  static const auto function = Find<Function>("oleaut32.dll", "SysAllocStringLen");
  return function != nullptr ? function(text, length) : nullptr;
}

void InitVariant(VARIANTARG* variant) {
  using Function = void(WINAPI*)(VARIANTARG*);
  static const auto function = Find<Function>("oleaut32.dll", "VariantInit");
  if (function != nullptr) {
    function(variant);
  } else {
    variant->vt = VT_EMPTY;
  }
}

}  // namespace drel::win32::on_demand
