#pragma once
// The XML a response parses into, as the client reads it: each element's
// name, attributes, text and child elements. Natively pugixml builds it; the
// page has the browser's own XML parser build it, so pugixml never goes in.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vast/vast_document.h"

namespace game::vast {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the element's own character data, CDATA sections included
  std::vector<XmlElement> children;

  // The first child element called `name`, or null.
  const XmlElement* child(std::string_view name) const;
  // The attribute's value, or null when the element has none of that name.
  const std::string* attribute(std::string_view name) const;
};

// The document element of `text`, refusing what the caller has not: a
// document nested deeper than kMaxElementDepth; malformed XML is 100.
// The caller has already refused a DOCTYPE and an oversized text.
Outcome<XmlElement> parseXmlTree(std::string_view text);

}  // namespace game::vast
