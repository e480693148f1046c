// A reader of the preview's SVG for the tests: elements, attributes, and path segments.
#pragma once

// A reader of the SVG the preview writes, for the tests: its elements with their
// attributes and text, and the geometry of its paths.

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zanthor::testing {

struct SvgElement {
  std::string tag;
  std::map<std::string, std::string> attributes;
  std::string text;   // the text up to the next tag, entities left as written
  size_t parent = 0;  // index of the enclosing element; 0 at the top (itself for the first)
  std::string Get(const std::string& name) const {
    auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
  }
};

// Every start tag in order (closing tags and comments skipped).
inline std::vector<SvgElement> ParseSvgElements(std::string_view svg) {
  std::vector<SvgElement> elements;
  std::vector<size_t> open;
  size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    size_t end = svg.find('>', at);
    if (end == std::string_view::npos) break;
    std::string_view tag = svg.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.starts_with('/')) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (tag.starts_with('!') || tag.starts_with('?')) continue;
    const bool empty = tag.ends_with('/');
    if (empty) tag.remove_suffix(1);
    SvgElement element;
    size_t name = tag.find_first_of(" \n");
    element.tag = std::string(tag.substr(0, name));
    while (name != std::string_view::npos && name < tag.size()) {
      size_t eq = tag.find('=', name);
      if (eq == std::string_view::npos) break;
      size_t keyStart = tag.find_first_not_of(" \n", name);
      size_t open1 = tag.find('"', eq);
      size_t close = tag.find('"', open1 + 1);
      element.attributes[std::string(tag.substr(keyStart, eq - keyStart))] =
          std::string(tag.substr(open1 + 1, close - open1 - 1));
      name = close + 1;
    }
    size_t next = svg.find('<', at);
    element.text = std::string(svg.substr(at, next == std::string_view::npos ? 0 : next - at));
    element.parent = open.empty() ? elements.size() : open.back();
    elements.push_back(std::move(element));
    if (!empty) open.push_back(elements.size() - 1);
  }
  return elements;
}

struct Segment {
  double x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// The segments of a path of "Mx yHx2" and "Mx yVy2" subpaths.
inline std::vector<Segment> ParseSegments(const std::string& d) {
  std::vector<Segment> segments;
  const char* p = d.c_str();
  while (*p == 'M') {
    char* end = nullptr;
    double x = std::strtod(p + 1, &end);
    double y = std::strtod(end, &end);
    char op = *end;
    double to = std::strtod(end + 1, &end);
    segments.push_back(op == 'H' ? Segment{x, y, to, y} : Segment{x, y, x, to});
    p = end;
  }
  return segments;
}

struct Rect {
  double x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// The rectangles of a path of "Mx yhWv1h-Wz" subpaths.
inline std::vector<Rect> ParseRects(const std::string& d) {
  std::vector<Rect> rects;
  const char* p = d.c_str();
  while (*p == 'M') {
    char* end = nullptr;
    double x = std::strtod(p + 1, &end);
    double y = std::strtod(end, &end);
    double w = std::strtod(end + 1, &end);  // after 'h'
    double h = std::strtod(end + 1, &end);  // after 'v'
    std::strtod(end + 1, &end);             // 'h' back
    rects.push_back({x, y, w, h});
    p = end + 1;  // past 'z'
  }
  return rects;
}

}  // namespace zanthor::testing
