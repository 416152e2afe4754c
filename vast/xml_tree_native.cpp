// The native XML parser behind parseXmlTree: pugixml, with no DOCTYPE.
#include <pugixml.hpp>

#include "vast/xml_tree.h"

namespace game::vast {

namespace {

// Copies `node` and what it holds; false when it nests past the cap.
bool copy(const pugi::xml_node& node, int depth, XmlElement& out) {
  if (depth > kMaxElementDepth) return false;
  out.name = node.name();
  for (pugi::xml_attribute a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out.text += child.value();
    } else if (child.type() == pugi::node_element) {
      if (!copy(child, depth + 1, out.children.emplace_back())) return false;
    }
  }
  return true;
}

}  // namespace

Outcome<XmlElement> parseXmlTree(std::string_view text) {
  pugi::xml_document xml;
  pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype,
                                                  pugi::encoding_utf8);
  if (!parsed) {
    return VastFailure{kXmlParseError, std::string("not well-formed XML (") + parsed.description() + " at byte " +
                                           std::to_string(parsed.offset) + ")"};
  }
  XmlElement root;
  // The document itself is depth 0, as its element's children count from it.
  if (!copy(xml.document_element(), 1, root)) {
    return VastFailure{kXmlParseError, "the XML nests deeper than " + std::to_string(kMaxElementDepth)};
  }
  return root;
}

}  // namespace game::vast
