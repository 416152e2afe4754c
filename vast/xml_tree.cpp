/*
 * Linear lookups by exact name that return the first match in document order, as a pointer into
 * the element's own vectors.
 */
#include "vast/xml_tree.h"

namespace game::vast {

const XmlElement* XmlElement::child(std::string_view wanted) const {
  for (const XmlElement& c : children) {
    if (c.name == wanted) return &c;
  }
  return nullptr;
}

const std::string* XmlElement::attribute(std::string_view wanted) const {
  for (const auto& [key, value] : attributes) {
    if (key == wanted) return &value;
  }
  return nullptr;
}

}  // namespace game::vast
