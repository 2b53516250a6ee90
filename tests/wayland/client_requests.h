// What a Wayland client asked of the compositor, as libwayland writes its requests on standard
// error under WAYLAND_DEBUG.
#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace drel::xtest {

// The program and its arguments, run so that its requests go to a file.
inline std::vector<std::string> WritingItsRequestsTo(const std::filesystem::path& file,
                                                     const std::vector<std::string>& program) {
  std::vector<std::string> argv{"/bin/sh", "-c",
                                "f=$1; shift; WAYLAND_DEBUG=client exec \"$@\" 2>\"$f\"", "sh",
                                file.string()};
  argv.insert(argv.end(), program.begin(), program.end());
  return argv;
}

// The toplevel a Wayland client made second names the first as its parent: so the compositor
// knows the box for the window's dialog. From the client's requests as WAYLAND_DEBUG writes
// them ("-> xdg_surface@24.get_toplevel(new id xdg_toplevel@25)", "-> xdg_toplevel@25.
// set_parent(xdg_toplevel@19)"). Empty where it does, else what it found.
inline std::string SecondToplevelIsTheFirstsDialog(const std::string& requests) {
  static const std::regex made(R"(-> xdg_surface@\d+\.get_toplevel\(new id (xdg_toplevel@\d+)\))");
  static const std::regex parent(R"(-> (xdg_toplevel@\d+)\.set_parent\(([^)]*)\))");
  std::vector<std::string> toplevels;
  std::map<std::string, std::string> parentOf;
  std::istringstream lines(requests);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, made)) toplevels.push_back(m[1]);
    if (std::regex_search(line, m, parent)) parentOf[m[1]] = m[2];
  }
  if (toplevels.size() < 2) return std::to_string(toplevels.size()) + " toplevel(s) made";
  const auto named = parentOf.find(toplevels[1]);
  if (named == parentOf.end()) return toplevels[1] + " (the box) names no parent";
  if (named->second != toplevels[0]) {
    return toplevels[1] + " (the box) names " + named->second + ", not " + toplevels[0];
  }
  return "";
}

}  // namespace drel::xtest
