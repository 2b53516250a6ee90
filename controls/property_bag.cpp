// Property store with case-blind keys.
#include "controls/property_bag.h"

#include <algorithm>

namespace drel {
namespace {

// Keeps typed values in a vector that Find scans from the front, comparing keys with only the
// ASCII letters A to Z folded. Reading and writing both go through Find, so "Caption" and
// "CAPTION" reach one entry. A read of an absent key gives the caller's default and stores
// nothing.
bool SameKey(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string PropertyText(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<std::int32_t>(value));
}

PropertyBag::PropertyBag(std::initializer_list<std::pair<std::string, PropertyValue>> entries) {
  // Each initial value also serves as its own default. Keys are not compared here, so of two equal
  // ones Find returns the first.
  for (const auto& [key, value] : entries) entries_.push_back({key, value, value});
}

const PropertyBag::Entry* PropertyBag::Find(std::string_view key) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [key](const Entry& e) { return SameKey(e.key, key); });
  return it == entries_.end() ? nullptr : &*it;
}

PropertyValue PropertyBag::ReadProperty(std::string_view key,
                                        const PropertyValue& defaultValue) const {
  const Entry* entry = Find(key);
  return entry != nullptr ? entry->value : defaultValue;
}

void PropertyBag::WriteProperty(std::string_view key, PropertyValue value,
                                PropertyValue defaultValue) {
  if (const Entry* found = Find(key)) {
    // Find returns a pointer to const, so its offset gives the index of the modifiable entry. The
    // key keeps its first spelling.
    auto& entry = entries_[static_cast<std::size_t>(found - entries_.data())];
    entry.value = std::move(value);
    entry.defaultValue = std::move(defaultValue);
    return;
  }
  entries_.push_back({std::string(key), std::move(value), std::move(defaultValue)});
}

}  // namespace drel
