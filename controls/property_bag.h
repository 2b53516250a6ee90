// A per-instance property store: typed values under keys matched without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace drel {

using PropertyValue = std::variant<std::string, std::int32_t>;

// The text form of a value, as a stored value that is not text is read.
std::string PropertyText(const PropertyValue& value);

class PropertyBag {
 public:
  struct Entry {
    std::string key;
    PropertyValue value;
    PropertyValue defaultValue;
  };

  PropertyBag() = default;
  PropertyBag(std::initializer_list<std::pair<std::string, PropertyValue>> entries);

  PropertyValue ReadProperty(std::string_view key, const PropertyValue& defaultValue) const;
  // Keeps the value and its default; a key already present, in any case, is replaced.
  void WriteProperty(std::string_view key, PropertyValue value, PropertyValue defaultValue);

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  const Entry* Find(std::string_view key) const;
  std::vector<Entry> entries_;  // in the order written
};

}  // namespace drel
