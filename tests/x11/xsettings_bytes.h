// The bytes of an _XSETTINGS_SETTINGS property, as a desktop's settings manager writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drel::xtest {

// An _XSETTINGS_SETTINGS property, written in either byte order.
class SettingsBytes {
 public:
  explicit SettingsBytes(bool mostSignificantFirst) : mostFirst_(mostSignificantFirst) {
    bytes_ = {static_cast<std::uint8_t>(mostFirst_ ? 1 : 0), 0, 0, 0};
    Card(7, 4);  // the serial
    Card(0, 4);  // the count, set as settings are added
  }
  SettingsBytes& Integer(const std::string& name, std::uint32_t value) {
    Header(0, name);
    Card(value, 4);
    return *this;
  }
  SettingsBytes& Color(const std::string& name) {
    Header(2, name);
    for (int k = 0; k < 4; ++k) Card(0xFFFF, 2);
    return *this;
  }
  SettingsBytes& String(const std::string& name, const std::string& value) {
    Header(1, name);
    Card(static_cast<std::uint32_t>(value.size()), 4);
    Text(value);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void Card(std::uint32_t value, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k) {
      const std::size_t shift = 8 * (mostFirst_ ? width - 1 - k : k);
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  void Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  void Header(std::uint8_t type, const std::string& name) {
    ++count_;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t shift = 8 * (mostFirst_ ? 3 - k : k);
      bytes_[8 + k] = static_cast<std::uint8_t>(count_ >> shift);
    }
    bytes_.push_back(type);
    bytes_.push_back(0);
    Card(static_cast<std::uint32_t>(name.size()), 2);
    Text(name);
    Card(3, 4);  // the serial it last changed at
  }
  bool mostFirst_;
  std::uint32_t count_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace drel::xtest
