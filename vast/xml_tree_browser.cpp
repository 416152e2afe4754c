// The page's XML parser behind parseXmlTree: the browser's DOMParser, whose
// tree comes back as JSON ([name, [attribute, value, ...], text, [children]]),
// or a text saying why the XML is malformed, or a number when it nests too
// deep. The text goes in as UTF-8, whatever its declaration says.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "json/json_parser.h"
#include "vast/xml_tree.h"

// A malloc'd UTF-8 text for the C++ side to free. Character data that is
// only white space is dropped, as pugixml drops it natively.
EM_JS(char*, tapsum_parse_xml, (const char* text, int length, int maxDepth), {
  var doc = new DOMParser().parseFromString(UTF8ToString(text, length), 'application/xml');
  var error = doc.getElementsByTagNameNS('http://www.w3.org/1999/xhtml', 'parsererror')[0];
  function visible(data) {
    for (var i = 0; i < data.length; i++) {
      var c = data.charCodeAt(i);
      if (c !== 32 && c !== 9 && c !== 10 && c !== 13) return true;
    }
    return false;
  }
  function walk(e, depth) {
    if (depth > maxDepth) return null;
    var attributes = [];
    for (var i = 0; i < e.attributes.length; i++) attributes.push(e.attributes[i].name, e.attributes[i].value);
    var data = '', children = [];
    for (var n = e.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 1) {
        var child = walk(n, depth + 1);
        if (!child) return null;
        children.push(child);
      } else if (n.nodeType === 4 || (n.nodeType === 3 && visible(n.data))) {
        data += n.data;
      }
    }
    return [e.nodeName, attributes, data, children];
  }
  var out;
  if (error) {
    var detail = error.getElementsByTagName('div')[0] || error;
    out = detail.textContent.trim().split(String.fromCharCode(10))[0];
  } else {
    out = doc.documentElement ? walk(doc.documentElement, 1) || 0 : ['', [], '', []];
  }
  var json = JSON.stringify(out);
  var bytes = lengthBytesUTF8(json) + 1;
  var ptr = _malloc(bytes);
  stringToUTF8(json, ptr, bytes);
  return ptr;
});

namespace game::vast {

namespace {

// False when `j` is not the tree the script makes.
bool copy(const JsonValue& j, XmlElement& out) {
  if (!j.isArray() || j.size() != 4 || !j[0].isString() || !j[1].isArray() || !j[2].isString() || !j[3].isArray() ||
      j[1].size() % 2 != 0) {
    return false;
  }
  out.name = j[0].asString();
  for (std::size_t i = 0; i + 1 < j[1].size(); i += 2) {
    if (!j[1][i].isString() || !j[1][i + 1].isString()) return false;
    out.attributes.emplace_back(j[1][i].asString(), j[1][i + 1].asString());
  }
  out.text = j[2].asString();
  out.children.reserve(j[3].size());
  for (const JsonValue& child : j[3].items()) {
    if (!copy(child, out.children.emplace_back())) return false;
  }
  return true;
}

}  // namespace

Outcome<XmlElement> parseXmlTree(std::string_view text) {
  std::unique_ptr<char, decltype(&std::free)> answer(tapsum_parse_xml(text.data(), static_cast<int>(text.size()),
                                                                      kMaxElementDepth),
                                                     &std::free);
  // A text that is not JSON at all is no tree either.
  JsonValue tree = parseJson(answer.get()).value();
  if (tree.isString()) return VastFailure{kXmlParseError, "not well-formed XML (" + tree.asString() + ")"};
  if (tree.isNumber()) {
    return VastFailure{kXmlParseError, "the XML nests deeper than " + std::to_string(kMaxElementDepth)};
  }
  XmlElement root;
  if (!copy(tree, root)) return VastFailure{kXmlParseError, "the browser's XML parser gave no tree"};
  return root;
}

}  // namespace game::vast
