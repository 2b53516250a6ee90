// Reads the reference shapes: region calls with the rectangles the Windows functions gave.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window/region.h"

namespace drel::testing {

// One record of a shapes file: a head line such as "R 0 0 10 5", then a row of four numbers per
// rectangle, closed by a blank line or the end of the file. Build gives our region for the call,
// to be compared with rects.
struct ReferenceShape {
  std::string call;  // "R", "E" or "RR"
  std::vector<int> args;
  std::vector<Rect> rects;

  std::string Name() const {
    std::ostringstream name;
    name << call;
    for (int a : args) name << ' ' << a;
    return name.str();
  }
  // The arguments are indexed unchecked: R and E need four, and anything else is taken as a round
  // rectangle, which needs six.
  Region Build() const {
    if (call == "R") return Region::Rectangle(args[0], args[1], args[2], args[3]);
    if (call == "E") return Region::Ellipse(args[0], args[1], args[2], args[3]);
    return Region::RoundRect(args[0], args[1], args[2], args[3], args[4], args[5]);
  }
};

// Consumes the closing blank line too, so the caller goes on at the next head. A comment row does
// not end the list.
inline std::vector<Rect> ReadRects(std::istream& in, std::string& line) {
  std::vector<Rect> rects;
  while (std::getline(in, line) && !line.empty()) {
    if (line[0] == '#') continue;
    std::istringstream row(line);
    Rect r;
    row >> r.left >> r.top >> r.right >> r.bottom;
    rects.push_back(r);
  }
  return rects;
}

inline std::vector<ReferenceShape> ReadReferenceShapes(const std::string& path) {
  std::ifstream in(path);
  std::vector<ReferenceShape> shapes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream head(line);
    ReferenceShape shape;
    head >> shape.call;
    for (int v; head >> v;) shape.args.push_back(v);
    shape.rects = ReadRects(in, line);
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

// Here a blank line is skipped, so the whole file is one list.
inline std::vector<Rect> ReadRectList(const std::string& path) {
  std::ifstream in(path);
  std::vector<Rect> rects;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    Rect r;
    row >> r.left >> r.top >> r.right >> r.bottom;
    rects.push_back(r);
  }
  return rects;
}

}  // namespace drel::testing
