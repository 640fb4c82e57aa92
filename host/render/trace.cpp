#include "host/render/trace.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "host/runtime/exceptions.h"

namespace host {

using json = nlohmann::ordered_json;

namespace {
json ToJson(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Integer: return v.AsInt64();
    case Variant::Kind::Float: return v.AsDouble();
    case Variant::Kind::Boolean: return v.AsBool();
    case Variant::Kind::Text:
    case Variant::Kind::Date: return v.AsString();
    case Variant::Kind::Array: {
      json a = json::array();
      for (const auto& item : v.Items()) a.push_back(ToJson(item));
      return a;
    }
    default: return nullptr;
  }
}
}  // namespace

void TraceWriter::Line(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fputc('\n', out_) == EOF)
    throw HostError("não foi possível gravar o rastro da execução");
}

void TraceWriter::Sql(const std::string& text, const std::vector<Variant>& params) {
  json p = json::array();
  for (const auto& v : params) p.push_back(ToJson(v));
  Line(json{{"event", "sql"}, {"text", text}, {"params", p}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::Value(const std::string& key, const std::string& text) {
  Line(json{{"event", "value"}, {"key", key}, {"text", text}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::Page(int number) { Line(json{{"event", "page"}, {"number", number}}.dump()); }

void TraceWriter::Section(int number, int page, By by) {
  Line(json{{"event", "section"}, {"number", number}, {"page", page}, {"by", by == By::Host ? "host" : "report"}}.dump());
}

void TraceWriter::Progress(int current, int total) {
  Line(json{{"event", "progress"}, {"current", current}, {"total", total}}.dump());
}

void TraceWriter::Label(const std::string& name, const LabelChange& change) {
  json j{{"event", "label"}, {"name", name}};
  if (change.caption) j["caption"] = *change.caption;
  if (change.visible) j["visible"] = *change.visible;
  if (change.left) j["left"] = *change.left;
  Line(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::Shape(const std::string& name, bool visible) {
  Line(json{{"event", "shape"}, {"name", name}, {"visible", visible}}.dump());
}

void TraceWriter::Image(const std::string& name, const std::string& png) {
  Line(json{{"event", "image"}, {"name", name}, {"png", Base64Encode(png)}}.dump());
}

void TraceWriter::Message(const std::string& text) {
  Line(json{{"event", "message"}, {"text", text}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::Error(const std::string& message, const std::string& param) {
  json j{{"event", "error"}, {"message", message}, {"param", nullptr}};
  if (!param.empty()) j["param"] = param;
  Line(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::Form(const std::string& param, const std::string& message) {
  Line(json{{"event", "form"}, {"param", param}, {"message", message}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TraceWriter::End() { Line(R"({"event":"end"})"); }

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  while (i + 2 < bytes.size()) {
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
    i += 3;
  }
  if (i < bytes.size()) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += (i + 1 < bytes.size()) ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const char* p = std::strchr(kAlphabet, c);
    if (!p || c == '\0') continue;  // '=' and anything else end or pad
    acc = (acc << 6) | static_cast<uint32_t>(p - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace host
